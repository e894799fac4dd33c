// Turns clockwise seen from above, by frame time so the speed holds at any frame rate.
#include "effects/RotateObject.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

HC_DEFINE_COMPONENT(RotateObject) {}

void RotateObject::Update() {
    transform().Rotate(engine::Vec3(0.0f, -25.0f * engine::Time::deltaTime(), 0.0f), engine::Space::World);
}
