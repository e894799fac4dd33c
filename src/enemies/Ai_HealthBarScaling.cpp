// Life-bar scaling: the holder's scale grows with its distance from the camera.
#include "enemies/Ai_HealthBarScaling.h"

HC_DEFINE_COMPONENT(Ai_HealthBarScaling) {
    t.field("obj_Camera", &Ai_HealthBarScaling::obj_Camera);
    t.field("obj_CanvasObj", &Ai_HealthBarScaling::obj_CanvasObj);
}

void Ai_HealthBarScaling::Update() {
    // A lost camera is looked up again here, which also resets the holder to this object. Scaling
    // resumes on the next frame.
    if (!obj_Camera) {
        obj_Camera = engine::GameObject::FindWithTag("MainCamera");
        obj_CanvasObj = &gameObject();
        return;
    }
    engine::GameObject* holder = obj_CanvasObj ? obj_CanvasObj.Get() : &gameObject();
    const float d =
        glm::distance(obj_Camera->transform().position(), holder->transform().position());
    // At kDistancePerUnitScale the scale is 1, at twice that 2.
    holder->transform().setLocalScale(engine::Vec3(d / kDistancePerUnitScale));
}
