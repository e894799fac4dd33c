// Names of the enemy kinds, from the kinds table, for data, diagnostics and the event log.
// Out-of-range values come from bad data and read as "Unknown".
#include "enemies/AICreatePoints.h"

#include "enemies/EnemyKinds.h"

std::string_view ToString(e_AI_TYPE type) {
    const EnemyKind* kind = FindEnemyKind(type);
    return kind ? kind->name : "Unknown";
}
