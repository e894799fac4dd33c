// One marker on the radar: follows its tracked object on the map, stays on the map's edge when
// the object is far, scales with the zoom, turns with the object's heading and fades with
// distance.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class MiniMap;

class Blip : public engine::Component {
    HC_COMPONENT(Blip, engine::Component)
public:
    // Beyond this distance a marker shows at its faintest. [Units: m]
    static constexpr float kFadeDistance = 50.0f;
    static constexpr float kFaintestAlpha = 0.5f;

    engine::Handle<engine::GameObject> mt_targetPosi;  // the tracked object
    bool mb_keepInBound = true;
    bool mb_lockScale = false;
    bool mb_lockRotation = false;
    float minScale = 0.0f;
    engine::Handle<MiniMap> mscript_map;
    engine::Handle<engine::ui::RectTransform> mrect_posi;
    engine::Handle<engine::ui::Image> _CuImg;
    engine::Color _ImgColor{1.0f};
    engine::Handle<engine::ui::Image> Img_IndicatorBase;
    engine::Handle<engine::ui::Image> Img_Indicator;  // the first child's

    void Start() override;
    void LateUpdate() override;

    // The marker's alpha for a tracked object `distance` metres from the map's centre.
    static float AlphaForDistance(float distance);

private:
    void FindParts();
};
