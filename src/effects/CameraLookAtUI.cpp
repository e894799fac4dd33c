// The camera is looked up once; a scene without one leaves the object as it is.
#include "effects/CameraLookAtUI.h"

HC_DEFINE_COMPONENT(CameraLookAtUI) {}

void CameraLookAtUI::Start() {
    if (engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera")) camera_ = cam;
}

void CameraLookAtUI::Update() {
    if (engine::GameObject* cam = camera_.Get()) transform().LookAt(cam->transform());
}
