// Pictures every renderer has without loading a file: white, the fallback
// checker, and soft shapes for particles and decals.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

namespace engine::render {

class BuiltinTextures {
public:
    static Image Make(BuiltinTexture which);
};

}  // namespace engine::render
