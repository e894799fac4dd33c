// The protect cameras look down whole streets; a layer's cull distance would cut them short.
#include "player/ProtectCameraCulling.h"

#include "engine/runtime/GameObject.h"
#include "engine/view/Camera.h"

HC_DEFINE_COMPONENT(ProtectCameraCulling) {}

void ProtectCameraCulling::Start() {
    if (engine::Camera* camera = gameObject().GetComponent<engine::Camera>())
        camera->layerCullDistances.assign(32, 0.0f);
}
