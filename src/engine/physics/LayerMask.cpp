// The layer name table: one per process, set up with the engine's defaults.
// Layers are numbers on objects; names only matter to data and masks.
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/runtime/Log.h"

namespace engine {

namespace {

using NameTable = std::array<std::string, LayerMask::kLayerCount>;

// The engine's layers (0-5) and the game's (8-15); see the folder README.
void FillDefaults(NameTable& n) {
    // Clearing first wipes names that scenes added, so a reset leaves the slots not listed below
    // free again.
    for (auto& name : n) name.clear();
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Player";
    n[9] = "Enemy";
    n[10] = "Cover";
    n[11] = "Level";
    n[12] = "Projectile";
    n[13] = "Ragdoll";
    n[14] = "Vehicle";
    n[15] = "Trigger";
}

NameTable& Names() {
    // Built on the first call, so static initialisers elsewhere can look up layers whatever order
    // they run in.
    static NameTable names = [] {
        NameTable n;
        FillDefaults(n);
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // free layer.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    // Static because the function returns a reference. For a valid layer the reference points into
    // the live table, so a rename changes what it reads.
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return Names()[layer];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        LogError("layer {} cannot be named '{}': layers are 0 to 31", layer, name);
        return false;
    }
    if (name.empty()) {
        LogError("layer {} cannot be given an empty name", layer);
        return false;
    }
    // Names stay unique so that a lookup has one answer. Giving layer 8 "Player" again passes, but
    // giving it to layer 3 is refused.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        LogError("layer {} cannot be named '{}': layer {} already has that name", layer, name,
                 existing);
        return false;
    }
    Names()[layer] = std::move(name);
    return true;
}

void LayerMask::ResetNames() {
    FillDefaults(Names());
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so the shift for layer 31 is well defined; that layer makes the returned int
    // negative. "Default" and "Enemy" give 1 | 512 = 513.
    uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            LogError("LayerMask::GetMask: no layer is named '{}'", n);
            // The known names still count; if none is known the mask is 0.
            continue;
        }
        mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

}  // namespace engine
