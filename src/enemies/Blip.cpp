// A radar marker, placed after every frame's movement so it shows where its object ended up.
#include "enemies/Blip.h"

#include <algorithm>

#include "enemies/MiniMap.h"

// Turns a tracked world position into a marker on the map each late update: MiniMap supplies the
// point, the zoom and the heading, and the flags decide what is clamped, scaled or turned.
// FindParts fills the handles from Start, and again from LateUpdate while no map is known. Without
// a tracked object or a map the marker stays as it was.
HC_DEFINE_COMPONENT(Blip) {
    t.field("mt_targetPosi", &Blip::mt_targetPosi);
    t.field("mb_keepInBound", &Blip::mb_keepInBound);
    t.field("mb_lockScale", &Blip::mb_lockScale);
    t.field("mb_lockRotation", &Blip::mb_lockRotation);
    t.field("minScale", &Blip::minScale);
}

// Falls linearly to a floor: 10 m gives 0.8, 25 m gives 0.5, and anything farther stays at 0.5.
float Blip::AlphaForDistance(float distance) {
    return std::max(1.0f - distance / kFadeDistance, kFaintestAlpha);
}

void Blip::FindParts() {
    if (!mscript_map) mscript_map = gameObject().GetComponentInParent<MiniMap>();
    if (!mrect_posi) mrect_posi = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!_CuImg) {
        _CuImg = gameObject().GetComponent<engine::ui::Image>();
        // Taken when the image is first found; LateUpdate reuses its red, green and blue and puts
        // in its own alpha.
        if (const engine::ui::Image* img = _CuImg.Get()) _ImgColor = img->color;
    }
    Img_IndicatorBase = _CuImg;
    if (!Img_Indicator)
        for (engine::GameObject* child : transform().children()) {
            Img_Indicator = child->GetComponent<engine::ui::Image>();
            break;
        }
}

void Blip::Start() {
    FindParts();
}

void Blip::LateUpdate() {
    const engine::GameObject* tracked = mt_targetPosi.Get();
    if (!tracked) return;
    if (!mscript_map) FindParts();
    const MiniMap* map = mscript_map.Get();
    if (!map) return;
    engine::Vec2 point = map->TransformPosition(tracked->transform().position());
    if (mb_keepInBound) point = map->ClampInMap(point);
    if (!mb_lockScale) {
        // Zoom 0.3 with a minScale of 0.5 gives 0.5; zoom 2 gives 2.
        const float s = std::max(minScale, map->mf_zoomLevel);
        transform().setLocalScale(engine::Vec3(s, s, 1.0f));
    }
    if (!mb_lockRotation)
        transform().setLocalRotation(
            engine::math::Euler(map->TransformRotation(tracked->transform().rotation())));
    transform().setLocalPosition(engine::Vec3(point, 0.0f));
    // Measured from the map's centre as it is now: a marker made before the map found the
    // camera fades as well as any other.
    if (const engine::GameObject* centre = map->mt_target.Get())
        if (engine::ui::Image* img = _CuImg.Get()) {
            // Measured between world positions, so a marker clamped to the map's edge still fades
            // by the real distance.
            const float d = glm::distance(centre->transform().position(), tracked->transform().position());
            img->color = engine::Color(_ImgColor.r, _ImgColor.g, _ImgColor.b, AlphaForDistance(d));
        }
}
