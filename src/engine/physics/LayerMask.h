// The 32 layer names and masks built from them. A mask is a 32-bit int with
// bit n set for layer n; queries take one to choose what they can hit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // The layer named so, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or one out of 0..31.
    static const std::string& LayerToName(int layer);
    // Names a free layer (or renames one). Refused and logged when
    // the layer is out of range or the name is empty or taken by another layer.
    static bool SetLayerName(int layer, std::string name);
    // Back to the built-in table: the engine's "Default" 0, "TransparentFX" 1,
    // "Ignore Raycast" 2, "Water" 4, "UI" 5 and the game's "Player" 8,
    // "Enemy" 9, "Cover" 10, "Level" 11, "Projectile" 12, "Ragdoll" 13,
    // "Vehicle" 14, "Trigger" 15. The others are free for scenes to name.
    static void ResetNames();

    // The mask of the named layers; an unknown name is logged and adds nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int32_t GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

}  // namespace engine
