// The tweening facility: timed interpolations of an object's position, rotation,
// scale, colour or of a plain value, with delay, ease, loops and callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Ease.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Math.h"

namespace engine {

class GameObject;

enum class LoopType { None, Loop, PingPong };

// Components whose colour a tween can drive (images, texts, group opacity,
// materials) implement this; colour and fade tweens look for it.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetTweenColor() const = 0;
    virtual void SetTweenColor(const Color& c) = 0;
    // True for the opacity of a whole subtree (a canvas group): fades drive it instead of
    // the colours of the object's pictures.
    virtual bool CarriesGroupAlpha() const { return false; }
};

struct TweenParams {
    float time = 1.0f;   // seconds for one pass [Limit: >= 0]
    float delay = 0.0f;  // seconds before the tween starts
    Ease ease = kDefaultEase;
    LoopType loop = LoopType::None;
    bool isLocal = false;  // move/rotate in the parent's space instead of the world's
    // Colour and fade tweens also drive the children's colour targets.
    bool includeChildren = true;
    std::function<void()> onStart;
    // Called once when a non-looping tween ends (looping tweens never end by themselves).
    std::function<void()> onComplete;
};

using TweenId = uint32_t;

namespace Tween {
// Move to / from / by a position (world, or local with isLocal).
TweenId MoveTo(GameObject& go, const Vec3& position, TweenParams p = {});
TweenId MoveFrom(GameObject& go, const Vec3& position, TweenParams p = {});
TweenId MoveBy(GameObject& go, const Vec3& amount, TweenParams p = {});
// Euler degrees; To and From take the shortest way round, By turns by the full amount.
TweenId RotateTo(GameObject& go, const Vec3& euler, TweenParams p = {});
TweenId RotateFrom(GameObject& go, const Vec3& euler, TweenParams p = {});
TweenId RotateBy(GameObject& go, const Vec3& euler, TweenParams p = {});
// Local scale.
TweenId ScaleTo(GameObject& go, const Vec3& scale, TweenParams p = {});
TweenId ScaleFrom(GameObject& go, const Vec3& scale, TweenParams p = {});
TweenId ScaleBy(GameObject& go, const Vec3& factor, TweenParams p = {});
// Colour of the object's colour targets; Fade changes the alpha only.
TweenId ColorTo(GameObject& go, const Color& color, TweenParams p = {});
TweenId ColorFrom(GameObject& go, const Color& color, TweenParams p = {});
TweenId FadeTo(GameObject& go, float alpha, TweenParams p = {});
TweenId FadeFrom(GameObject& go, float alpha, TweenParams p = {});
// A plain value owned by `go` (the tween ends with it); onUpdate gets every new value.
TweenId ValueTo(GameObject& go, float from, float to, TweenParams p, std::function<void(float)> onUpdate);
TweenId ValueTo(GameObject& go, const Vec3& from, const Vec3& to, TweenParams p,
                std::function<void(const Vec3&)> onUpdate);
TweenId ValueTo(GameObject& go, const Color& from, const Color& to, TweenParams p,
                std::function<void(const Color&)> onUpdate);
// A decaying wobble around the rest value that ends exactly at rest.
TweenId PunchPosition(GameObject& go, const Vec3& amount, TweenParams p = {});
TweenId PunchScale(GameObject& go, const Vec3& amount, TweenParams p = {});
TweenId PunchRotation(GameObject& go, const Vec3& amount, TweenParams p = {});
// A random jitter within +-amount that fades out and ends exactly at rest.
TweenId ShakePosition(GameObject& go, const Vec3& amount, TweenParams p = {});
TweenId ShakeRotation(GameObject& go, const Vec3& amount, TweenParams p = {});

// Stops every tween on the object where it stands; no completion callbacks.
void Stop(GameObject& go);
void Stop(TweenId id);
int Count(const GameObject& go);
bool IsRunning(TweenId id);
}  // namespace Tween

// The per-world tween list, stepped once per frame by the frame loop.
class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    void Step(float dt);
    void Clear();
    size_t size() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
