// An endless strip of ground: the children are tiles laid end to end along this object's z
// axis, and a tile left further behind the followed object than `behind` is moved to the front
// of the row. Whoever rides along never sees an end of it.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class TileLoop : public engine::Component {
    HC_COMPONENT(TileLoop, engine::Component)
public:
    engine::Handle<engine::GameObject> follow;  // what rides along the strip
    float tileLength = 100.0f;                  // [Units: m] [Limit: > 0]
    float behind = 150.0f;                      // kept behind the followed object [Units: m]

    void LateUpdate() override;
    // Tiles moved to the front so far (for tests and the frame log).
    int moves() const { return moves_; }

private:
    int moves_ = 0;
};
