// Turns a character figure (bone transforms, colours, gun) into the world-
// placed primitives that draw it: the faceted low-poly soldier look.
#pragma once

#include <vector>

#include "engine/render/GunModel.h"
#include "engine/render/RenderFrame.h"

namespace engine::render {

class FigureBuilder {
public:
    // Appends the figure's parts, placed in the world, to `out`. Non-finite
    // bone transforms draw nothing rather than spraying NaNs at the GPU.
    static void Build(const FigureDraw& figure, std::vector<ModelPart>& out);
    // Parts of a figure with every optional piece (vest, headgear, gun): for sizing buffers.
    static constexpr int kMaxParts = 40;
    // The gun's frame in the world for a figure, from its right hand.
    static glm::mat4 GunFrame(const FigureDraw& figure);
};

}  // namespace engine::render
