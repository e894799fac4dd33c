// Layers 25 to 31 carry the scenery sorted by size; every other layer is drawn to the far plane.
#include "effects/CameraRenderingScript.h"

#include <array>

#include "engine/runtime/GameObject.h"
#include "engine/view/Camera.h"

HC_DEFINE_COMPONENT(CameraRenderingScript) {}

void CameraRenderingScript::Start() {
    auto* cam = gameObject().GetComponent<engine::Camera>();
    if (!cam) return;
    constexpr int kFirstSizedLayer = 25;
    constexpr std::array<float, 7> kSized = {1.0f, 15.0f, 20.0f, 30.0f, 50.0f, 75.0f, 100.0f};
    cam->layerCullDistances.assign(32, cam->farClipPlane);
    for (size_t i = 0; i < kSized.size(); ++i) cam->layerCullDistances[kFirstSizedLayer + i] = kSized[i];
}
