// Draws the object as an articulated low-poly character. The pose follows
// the object's Animator (its current state's pose, cross-fades and upper
// layers) and the IK pass's hand and look-at goals; without an animator the
// figure holds `pose`. The figure stands on the object's position and faces
// its forward axis; a uniform scale scales the whole figure.
#pragma once

#include <string>

#include "engine/render/HumanoidPose.h"
#include "engine/render/RenderFrame.h"
#include "engine/runtime/Component.h"
#include "engine/view/DrawRegistry.h"

namespace engine {

class Animator;

class Figure : public Component {
    HC_COMPONENT(Figure, Component)

public:
    // The pose without an animator: a name as PoseKindFromName reads it.
    std::string pose = "Idle";
    float posePhase = -1.0f;  // its phase (see PosePhase); < 0 follows game time
    // "None", "AssaultRifle", "SniperRifle", "RocketLauncher": held in the right hand.
    std::string gun = "AssaultRifle";
    float aimPitch = 0.0f;          // degrees, up positive, while aiming [Limit: -60..60]
    float aimYaw = 0.0f;            // degrees, left positive, relative to the body [Limit: -60..60]
    float recoil = 0.0f;            // 1 right after a shot, fading to 0
    bool useIK = true;              // lay the animator's hand and look-at goals over the pose
    float poseFadeSeconds = 0.15f;  // cross-fade when the pose changes without a transition

    Color skinColor{0.76f, 0.57f, 0.42f, 1.0f};
    Color shirtColor{0.58f, 0.52f, 0.37f, 1.0f};
    Color trousersColor{0.45f, 0.40f, 0.29f, 1.0f};
    Color bootsColor{0.16f, 0.13f, 0.11f, 1.0f};
    Color gearColor{0.34f, 0.37f, 0.24f, 1.0f};
    std::string headGear = "Helmet";  // "None", "Helmet", "Cap", "Beret"
    bool vest = true;
    // Mixed over every colour by its alpha (a guard turning red). FlashHit adds a short red flash
    // on top.
    Color flashColor{0.0f};

    // A short red flash, fading over a fifth of a second: the figure was hit.
    void FlashHit();
    // The animator whose pose is drawn: this object's, or its nearest parent's.
    Animator* animator() const;

    // Fills `out` for this frame (`dt`: seconds since the last one, for fades).
    void BuildDraw(float timeSeconds, float dt, render::FigureDraw& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class view::DrawRegistry;
    int drawSlot_ = -1;
    float hitFlash_ = 0.0f;
    bool havePose_ = false;
    render::PoseKind lastKind_ = render::PoseKind::Idle;
    render::HumanoidPose fadeFrom_;
    render::HumanoidPose lastPose_;
    float fadeLeft_ = 0.0f;
    // `pose` as last looked up, so a frame does not read the name again while it stays.
    std::string fallbackName_;
    render::PoseKind fallbackKind_ = render::PoseKind::Idle;
    bool fallbackKnown_ = false;
};

render::GunKind GunKindFromName(std::string_view name);
render::HeadGear HeadGearFromName(std::string_view name);

}  // namespace engine
