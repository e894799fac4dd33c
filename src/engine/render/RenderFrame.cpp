// Frame description upkeep.
#include "engine/render/RenderFrame.h"

namespace engine::render {

// A list added to the frame must be emptied here too, or its old entries are drawn again whenever
// the frame is reused.
void RenderFrame::ClearDraws() {
    pointLights.clear();
    meshes.clear();
    figures.clear();
    particles.clear();
    decals.clear();
    worldBars.clear();
    worldTexts.clear();
    screen.Clear();
}

}  // namespace engine::render
