// A flash that falls off with the square of the time left, so it is bright for a moment and
// then gone, as a fireball is.
#include "effects/ExplosionLight.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/view/Light.h"

HC_DEFINE_COMPONENT(ExplosionLight) {
    t.field("peakIntensity", &ExplosionLight::peakIntensity);
    t.field("seconds", &ExplosionLight::seconds);
    t.field("flashOnEnable", &ExplosionLight::flashOnEnable);
    t.op("Flash", &ExplosionLight::Flash);
}

void ExplosionLight::OnEnable() {
    if (flashOnEnable) Flash();
}

void ExplosionLight::Flash() {
    left_ = seconds > 0.0f ? seconds : 0.0f;
    if (auto* light = gameObject().GetComponent<engine::Light>()) {
        light->intensity = peakIntensity;
        light->setEnabled(left_ > 0.0f);
    }
}

void ExplosionLight::Update() {
    if (left_ <= 0.0f) return;
    left_ -= engine::Time::deltaTime();
    auto* light = gameObject().GetComponent<engine::Light>();
    if (!light) return;
    if (left_ <= 0.0f) {
        light->intensity = 0.0f;
        light->setEnabled(false);
        return;
    }
    const float share = left_ / seconds;
    light->intensity = peakIntensity * share * share;
}
