// Character figures: the animator's pose, fades between poses it jumps to,
// and the figure's colours and gun.
#include "engine/view/Figure.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/view/FigurePoser.h"
#include "engine/view/ViewMath.h"

namespace engine {

// Builds one render::FigureDraw per frame from the component's fields and the animator's state.
// BuildDraw picks the pose, fades it against the last one shown, lays the IK goals on top, then
// fills in bones, colours and flash. The last pose and its kind, the remaining fade and the hit
// flash carry over between frames, so call it once per frame with that frame's dt: a second call
// would run the fades down twice as fast.
HC_DEFINE_COMPONENT(Figure) {
    t.field("pose", &Figure::pose)
        .field("posePhase", &Figure::posePhase)
        .field("gun", &Figure::gun)
        .field("aimPitch", &Figure::aimPitch)
        .field("aimYaw", &Figure::aimYaw)
        .field("recoil", &Figure::recoil)
        .field("useIK", &Figure::useIK)
        .field("poseFadeSeconds", &Figure::poseFadeSeconds)
        .field("skinColor", &Figure::skinColor)
        .field("shirtColor", &Figure::shirtColor)
        .field("trousersColor", &Figure::trousersColor)
        .field("bootsColor", &Figure::bootsColor)
        .field("gearColor", &Figure::gearColor)
        .field("headGear", &Figure::headGear)
        .field("vest", &Figure::vest)
        .field("flashColor", &Figure::flashColor)
        .op("FlashHit", &Figure::FlashHit);
}

// Matches exactly, letter case included, unlike PoseKindFromName; any other name silently means
// empty hands.
render::GunKind GunKindFromName(std::string_view name) {
    if (name == "AssaultRifle" || name == "Assault") return render::GunKind::AssaultRifle;
    if (name == "SniperRifle" || name == "Sniper") return render::GunKind::SniperRifle;
    if (name == "RocketLauncher" || name == "RPG") return render::GunKind::RocketLauncher;
    return render::GunKind::None;
}

render::HeadGear HeadGearFromName(std::string_view name) {
    if (name == "Helmet") return render::HeadGear::Helmet;
    if (name == "Cap") return render::HeadGear::Cap;
    if (name == "Beret") return render::HeadGear::Beret;
    return render::HeadGear::None;
}

void Figure::OnEnable() {
    view::DrawRegistry<Figure>::Get().Add(this, drawSlot_);
}
void Figure::OnDisable() {
    view::DrawRegistry<Figure>::Get().Remove(drawSlot_);
    havePose_ = false;  // back in view later: no fade from a stale pose
}

void Figure::FlashHit() {
    hitFlash_ = 1.0f;
}

Animator* Figure::animator() const {
    if (Animator* a = gameObject().GetComponent<Animator>()) return a;
    return gameObject().GetComponentInParent<Animator>();
}

void Figure::BuildDraw(float timeSeconds, float dt, render::FigureDraw& out) {
    const Animator* anim = animator();
    // A disabled animator counts as none, so the figure falls back to its own `pose` field.
    if (anim && !anim->isActiveAndEnabled()) anim = nullptr;

    view::PoseRequest req;
    if (!fallbackKnown_ || fallbackName_ != pose) {
        fallbackName_ = pose;
        fallbackKind_ = view::PoseKindFromName(pose).value_or(render::PoseKind::Idle);
        fallbackKnown_ = true;
    }
    req.fallback = fallbackKind_;
    req.fallbackPhase = posePhase;
    req.timeSeconds = timeSeconds;
    req.aimPitchDegrees = aimPitch;
    req.aimYawDegrees = aimYaw;
    req.recoil = recoil;
    req.gun = GunKindFromName(gun);

    render::PoseKind kind = req.fallback;
    render::HumanoidPose p = view::PoseFromAnimator(anim, req, &kind);
    // While the base layer cross-fades, its pose is already a blend, so a second fade here would
    // smear it. lastKind_ is still updated during the transition, so its end does not start a fade
    // either.
    const bool transitioning = anim && anim->hasController() && anim->IsInTransition(0);
    if (havePose_ && kind != lastKind_ && !transitioning && poseFadeSeconds > 0.0f) {
        // lastPose_ is what was last shown, with any running fade and IK included, so an
        // interrupted fade continues from there without a jump.
        fadeFrom_ = lastPose_;
        fadeLeft_ = poseFadeSeconds;
    }
    if (fadeLeft_ > 0.0f) {
        // The old pose's share shrinks to zero: with a 0.15 s fade and dt 0.03, the first frame
        // keeps 0.12 / 0.15 = 0.8 of it.
        fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
        p = render::HumanoidPose::Blend(
            p, fadeFrom_, poseFadeSeconds > 0.0f ? fadeLeft_ / poseFadeSeconds : 0.0f);
    }
    lastKind_ = kind;

    const glm::mat4 root = view::ToRender(transform().localToWorldMatrix());
    // IK comes after the fade, so the hands aim at their goals even while the body is still
    // blending.
    if (useIK && anim) view::ApplyIK(p, root, *anim);
    lastPose_ = p;
    havePose_ = true;

    out.bones = p.ToWorld(root);
    out.gun = req.gun;
    out.style.skin = skinColor;
    out.style.shirt = shirtColor;
    out.style.trousers = trousersColor;
    out.style.boots = bootsColor;
    out.style.gear = gearColor;
    out.style.headGear = HeadGearFromName(headGear);
    out.style.vest = vest;
    out.flash = flashColor;
    if (hitFlash_ > 0.0f) {
        const Color red{0.9f, 0.1f, 0.05f, 0.6f * hitFlash_};
        // The stronger tint wins rather than both adding up: a fresh hit has alpha 0.6, so a
        // flashColor of alpha 0.8 hides it.
        if (red.a > out.flash.a) out.flash = red;
        hitFlash_ = std::max(0.0f, hitFlash_ - dt / 0.2f);
    }
    out.layer = static_cast<std::uint8_t>(gameObject().layer());
}

}  // namespace engine
