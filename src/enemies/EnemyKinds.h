// The enemy kinds as a table: one row per spawn type says how a spawn entry of that type is
// created, whether it holds its wave, where the level manager keeps its template and which
// collider tags the player's fire finds it by. The layout, the content check and the bot read
// these rows instead of each keeping a list of kinds.
#pragma once

#include <span>
#include <string_view>

#include "enemies/AICreatePoints.h"
#include "engine/runtime/GameObject.h"

class AI_managerScripts;

namespace engine {
class Component;
}

// What one spawn entry asks for, with the template the level manager holds for its kind.
struct SpawnRequest {
    const engine::GameObject* tmpl = nullptr;
    const engine::GameObject* at = nullptr;  // the entry's create point
    const engine::GameObject* to = nullptr;  // its cover, path end or route parent
    int level = 1;
    AICoverState cover = AICoverState::None;
    float delay = 1.0f;  // [Units: s]
    // The body-guarded target's escorts are a second template.
    const engine::GameObject* escortTemplate = nullptr;
    // The layout: routines a kind starts outside the factory (the civilians' alert) are its.
    engine::Component* owner = nullptr;
    std::string_view entryName;  // for messages
};

struct EnemyKind {
    e_AI_TYPE type = e_AI_TYPE::None;
    std::string_view name;  // as the code writes it ("AI_Normal"); data may name the kind so
    // Creates one entry of this kind; null when nothing could be created (already logged).
    engine::GameObject* (*spawn)(AI_managerScripts& factory, const SpawnRequest& request) = nullptr;
    // The factory lists it: its wave closes only when it is gone.
    bool holdsWave = false;
    // The level manager's designer field that holds this kind's template.
    std::string_view templateField;
    // Collider tags the player's rounds hurt it through, and the tags of a one-shot kill. A
    // vehicle has none: only a rocket's blast destroys it.
    std::span<const std::string_view> hitTags;
    std::span<const std::string_view> headTags;
    // The bot aims at it (civilians carry hit tags but are never a target).
    bool isTarget = true;
};

// Every kind, `None` included, in the numbering of e_AI_TYPE.
std::span<const EnemyKind> EnemyKinds();
// The row of `type`; null for a number outside the enumeration (bad data).
const EnemyKind* FindEnemyKind(e_AI_TYPE type);
// Every tag the player's rounds hurt a target kind through (hit and head tags, civilians left
// out), each once: what the crosshair and the bot look for.
std::span<const std::string_view> TargetTags();
