// Tween records and their per-frame step.
// A new request identical to a running tween leaves it running; a different one of the
// same kind on the same object replaces it, as designers expect when they re-trigger.
#include "engine/runtime/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {

// Turns tween requests into records in the world's runner and advances them once per frame. The
// public functions pack their arguments and go through Add, which refuses a repeat of a running
// request, flags a rival of the same kind on the same object as done, and appends the new record.
// Step waits out the delay, lets Begin capture the start values and has Apply write the eased
// value to the object. Stopping or replacing a tween just flags its record; Step erases flagged
// records after its loop, so callbacks may add and stop tweens while the list is being walked.
// From tweens fix their end points when requested, not in Begin.
enum class Kind { Move, Rotate, Scale, Color, Value, PunchPosition, PunchScale, PunchRotation, ShakePosition, ShakeRotation };
// To blends from the current value to the request, From from the request back to the current
// value. By adds the request for Move and Rotate and multiplies by it for Scale. Wobbles are filed
// under By, but their maths does not look at the mode.
enum class Mode { To, From, By };

// A decaying wobble: 0 at both ends, a few swings in between.
float Punch(float t) {
    // At t = 1 the formula alone still gives about 0.00085, so without this test a punched object
    // would stop slightly off its rest value.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    // A full swing takes 0.3 of the duration: the factor is about +0.59 at t = 0.075 and about
    // -0.21 at t = 0.225.
    constexpr float period = 0.3f;
    return std::pow(2.0f, -10.0f * t) * std::sin(t * (2.0f * math::kPi) / period);
}

// Written so that e = 1 gives exactly b (and e = 0 exactly a); a + (b - a) * e
// can miss the target by a rounding step, and "ends at its target" means exactly.
template <class V>
V Blend(const V& a, const V& b, float e) {
    // The weight is not clamped: for a = 2, b = 10 and e = 1.1 the result is 10.8, so an ease that
    // overshoots carries the value past its target.
    return a * (1.0f - e) + b * e;
}

// These kinds swing around a rest value instead of blending between two ends. Add asks this to
// decide whether a replacement inherits the old rest value.
bool IsWobble(Kind k) {
    return k == Kind::PunchPosition || k == Kind::PunchScale || k == Kind::PunchRotation ||
           k == Kind::ShakePosition || k == Kind::ShakeRotation;
}

// Works on each axis by itself and may leave the 0 to 360 range on purpose: from 350 to 10 gives
// 370, so a plain blend turns 20 degrees forward instead of 340 back.
Vec3 ShortestEulerTarget(const Vec3& from, const Vec3& to) {
    Vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = from[i] + math::DeltaAngle(from[i], to[i]);
    return r;
}

}  // namespace

struct TweenRunner::Impl {
    // One tween, from request to removal: waiting until started is set, then running, then done
    // until Step erases it.
    struct Rec {
        TweenId id = 0;
        // Get() gives null once the object is gone, which is how Step learns that the tween must
        // end.
        Handle<GameObject> target;
        Kind kind = Kind::Move;
        Mode mode = Mode::To;
        TweenParams p;
        Vec4 request{0.0f};  // what was asked for: the identity of the request
        // The ends of the blend. Wobbles use a as their rest value and leave b alone; colour
        // tweens use startColors and request instead.
        Vec4 a{0.0f}, b{0.0f};
        // Set by the fades: just the alpha of request counts, and red, green and blue come from
        // the start colour.
        bool alphaOnly = false;
        // A wobble that replaced a running one returns to that one's rest
        // value, not to wherever the first left the object mid-swing.
        bool hasRest = false;
        Vec3 rest{0.0f};
        bool started = false;
        // Direction of the current pass; PingPong flips it at each end.
        bool forward = true;
        bool done = false;
        // Counts the delay too, so the time within the pass is elapsed - p.delay.
        float elapsed = 0.0f;
        // The raw pointer is the same component seen through its colour interface. The handle
        // beside it tells whether that component still exists and must be tested before the
        // pointer is used.
        std::vector<std::pair<Handle<Component>, ColorTarget*>> colorTargets;
        // Runs parallel to colorTargets by index. For From tweens it holds the colours to return
        // to.
        std::vector<Color> startColors;
        // Each ValueTo overload fills in one of these three; Apply calls whichever is set.
        std::function<void(float)> onFloat;
        std::function<void(const Vec3&)> onVec3;
        std::function<void(const Color&)> onColor;
    };
    // Records sit behind pointers so that a Rec& held by Step stays valid when a callback adds a
    // tween and the vector grows.
    std::vector<std::unique_ptr<Rec>> recs;
    // Ids start at 1, which leaves 0 to mean "no tween".
    TweenId nextId = 1;

    // Compares numbers exactly, with no tolerance. Functions cannot be compared, so the callbacks
    // take no part: a repeat with other callbacks leaves the first request's callbacks in place.
    static bool SameRequest(const Rec& x, Kind kind, Mode mode, const Vec4& request, const TweenParams& p, bool alphaOnly) {
        return x.kind == kind && x.mode == mode && x.request == request && x.p.time == p.time &&
               x.p.delay == p.delay && x.p.ease == p.ease && x.p.loop == p.loop && x.p.isLocal == p.isLocal &&
               x.alphaOnly == alphaOnly;
    }

    // Returns null when the same request is already running; the caller then asks IdOfRunning for
    // its id. Keeps at most one live record per object and kind, except for Value.
    Rec* Add(GameObject& go, Kind kind, Mode mode, const Vec4& request, const TweenParams& p, bool alphaOnly = false) {
        bool hasRest = false;
        Vec3 rest{0.0f};
        // Value tweens skip the search, so several can run on one object. Valueish relies on this:
        // for them the result is never null.
        if (kind != Kind::Value) {
            for (auto& r : recs) {
                // Different kinds do not replace each other, so a Move and a PunchPosition on one
                // object both stay alive and both write its position.
                if (r->done || r->target.Get() != &go || r->kind != kind) continue;
                if (SameRequest(*r, kind, mode, request, p, alphaOnly)) return nullptr;  // already running
                // Flagged, not erased, because this may be called from a callback while Step is
                // walking the list.
                r->done = true;  // replaced by the new request
                if (IsWobble(kind) && (r->started || r->hasRest)) {
                    hasRest = true;
                    // A wobble replaced before it started has no a yet, so it passes on the rest
                    // value it inherited itself. Three quick punches on an object resting at 0
                    // thus all swing around 0.
                    rest = r->started ? Vec3(r->a) : r->rest;
                }
            }
        }
        auto rec = std::make_unique<Rec>();
        rec->hasRest = hasRest;
        rec->rest = rest;
        rec->id = nextId++;
        rec->target = &go;
        rec->kind = kind;
        rec->mode = mode;
        rec->request = request;
        rec->alphaOnly = alphaOnly;
        rec->p = p;
        // The finiteness test also catches NaN, which no comparison would. A time of 0 makes Step
        // finish the pass as soon as the delay is over.
        if (rec->p.time < 0.0f || !std::isfinite(rec->p.time)) rec->p.time = 0.0f;
        if (rec->p.delay < 0.0f || !std::isfinite(rec->p.delay)) rec->p.delay = 0.0f;
        Rec* raw = rec.get();
        recs.push_back(std::move(rec));
        return raw;
    }

    // Meant for the case where Add refused the request; gives 0 if no live record matches.
    TweenId IdOfRunning(GameObject& go, Kind kind, Mode mode, const Vec4& request, const TweenParams& p, bool alphaOnly) {
        for (auto& r : recs)
            if (!r->done && r->target.Get() == &go && SameRequest(*r, kind, mode, request, p, alphaOnly)) return r->id;
        return 0;
    }

    // Reads the property that SetCurrent writes. The two must agree on property and space for
    // every kind, or a start value taken in one space would be written back in another.
    static Vec3 Current(GameObject& go, Kind kind, bool local) {
        Transform& t = go.transform();
        switch (kind) {
            case Kind::Move:
            case Kind::PunchPosition:
            case Kind::ShakePosition: return local ? t.localPosition() : t.position();
            case Kind::Rotate:
            case Kind::PunchRotation:
            case Kind::ShakeRotation: return local ? t.localEulerAngles() : t.eulerAngles();
            // Scale is handled as local scale whatever isLocal says.
            case Kind::Scale:
            case Kind::PunchScale: return t.localScale();
            default: return Vec3{0.0f};
        }
    }

    static void SetCurrent(GameObject& go, Kind kind, bool local, const Vec3& v) {
        Transform& t = go.transform();
        switch (kind) {
            case Kind::Move:
            case Kind::PunchPosition:
            case Kind::ShakePosition:
                if (local) t.setLocalPosition(v); else t.setPosition(v);
                break;
            case Kind::Rotate:
            case Kind::PunchRotation:
            case Kind::ShakeRotation:
                if (local) t.setLocalEulerAngles(v); else t.setEulerAngles(v);
                break;
            case Kind::Scale:
            case Kind::PunchScale: t.setLocalScale(v); break;
            default: break;
        }
    }

    static void CollectColorTargets(GameObject& go, bool children, Rec& r) {
        // A fade of an object whose opacity a group carries drives that group alone: the
        // pictures under it keep their own alpha (a dimming backdrop at 55 % stays at 55 %
        // of the group's alpha instead of being faded to opaque).
        if (r.alphaOnly)
            for (auto& c : go.components())
                if (auto* ct = dynamic_cast<ColorTarget*>(c.get()); ct && ct->CarriesGroupAlpha()) {
                    r.colorTargets.emplace_back(c.get(), ct);
                    // Leaves before the child loop, so nothing below the group is collected even
                    // when children are wanted. The recursion applies the same test to each child:
                    // one with a group contributes that group and ends its branch.
                    return;
                }
        // An object can contribute several targets, one for each component that implements the
        // interface.
        for (auto& c : go.components())
            if (auto* ct = dynamic_cast<ColorTarget*>(c.get())) r.colorTargets.emplace_back(c.get(), ct);
        if (children)
            for (GameObject* k : go.transform().children()) CollectColorTargets(*k, true, r);
    }

    // Captures the start values when the tween actually starts (after its delay).
    static void Begin(GameObject& go, Rec& r) {
        // Set before onStart runs: if that callback replaces this wobble, Add must see it as
        // started to take over its rest value.
        r.started = true;
        const bool local = r.p.isLocal;
        switch (r.kind) {
            case Kind::Move:
            case Kind::Rotate:
            case Kind::Scale: {
                Vec3 cur = Current(go, r.kind, local);
                Vec3 req(r.request);
                // Capturing here would read the value the object has already jumped to and lose
                // the one it should return to.
                if (r.mode == Mode::From) break;  // a and b were fixed at request time
                r.a = Vec4(cur, 0);
                if (r.mode == Mode::To) {
                    r.b = Vec4(r.kind == Kind::Rotate ? ShortestEulerTarget(cur, req) : req, 0);
                } else if (r.kind == Kind::Scale) {
                    // By multiplies here: a scale of 2 by 1.5 ends at 3.
                    r.b = Vec4(cur * req, 0);
                } else {
                    // No shortest way here: turning by 90 from 350 aims at 440, the full amount.
                    r.b = Vec4(cur + req, 0);
                }
                break;
            }
            case Kind::PunchPosition:
            case Kind::PunchScale:
            case Kind::PunchRotation:
            case Kind::ShakePosition:
            case Kind::ShakeRotation: r.a = Vec4(r.hasRest ? r.rest : Current(go, r.kind, local), 0); break;
            case Kind::Color:
                // Colorish has already collected the targets and their colours; collecting again
                // would list each target twice.
                if (r.mode == Mode::From) break;
                CollectColorTargets(go, r.p.includeChildren, r);
                r.startColors.clear();
                for (auto& [h, ct] : r.colorTargets) r.startColors.push_back(ct->GetTweenColor());
                break;
            case Kind::Value: break;
        }
        // Called last, with the start values in place. The callback may stop this tween, which
        // Step checks right after Begin.
        if (r.p.onStart) {
            auto cb = r.p.onStart;
            cb();
        }
    }

    // t is the position within the pass, 0 to 1. Step mirrors it on a backward pass, so the way
    // back retraces the same eased curve.
    static void Apply(GameObject& go, Rec& r, float t) {
        const float e = EaseValue(r.p.ease, t);
        switch (r.kind) {
            case Kind::Move:
            case Kind::Rotate:
            case Kind::Scale: SetCurrent(go, r.kind, r.p.isLocal, Vec3(Blend(r.a, r.b, e))); break;
            case Kind::PunchPosition:
            case Kind::PunchScale:
            case Kind::PunchRotation:
                // Uses the raw t, since Punch has its own shape: an amount of 10 is 5.9 away from
                // rest at t = 0.075.
                SetCurrent(go, r.kind, r.p.isLocal, Vec3(r.a) + Vec3(r.request) * Punch(t));
                break;
            case Kind::ShakePosition:
            case Kind::ShakeRotation: {
                Vec3 jitter{0.0f};
                if (t < 1.0f - 1e-5f) {  // float sums of frame times land a hair short of the end
                    float fade = 1.0f - t;
                    Vec3 amt(r.request);
                    // Each axis gets a fresh random value per frame, shrunk linearly: an amount of
                    // 2 stays within 0.5 at t = 0.75.
                    jitter = {Random::Range(-amt.x, amt.x) * fade, Random::Range(-amt.y, amt.y) * fade,
                              Random::Range(-amt.z, amt.z) * fade};
                }
                SetCurrent(go, r.kind, r.p.isLocal, Vec3(r.a) + jitter);
                break;
            }
            case Kind::Color:
                for (size_t i = 0; i < r.colorTargets.size(); ++i) {
                    auto& [h, ct] = r.colorTargets[i];
                    // A vanished component is skipped, not removed, so that the indices still
                    // match startColors.
                    if (!h) continue;
                    Color from = i < r.startColors.size() ? r.startColors[i] : ct->GetTweenColor();
                    Color to = r.alphaOnly ? Color(from.r, from.g, from.b, r.request.a) : r.request;
                    // For From the stored colour is the end of the way, so the two ends change
                    // places.
                    if (r.mode == Mode::From) std::swap(from, to);
                    ct->SetTweenColor(Blend(from, to, e));
                }
                break;
            case Kind::Value: {
                Vec4 v = Blend(r.a, r.b, e);
                if (r.onFloat) r.onFloat(v.x);
                if (r.onVec3) r.onVec3(Vec3(v));
                if (r.onColor) r.onColor(v);
                break;
            }
        }
    }

    // Advances the records by dt seconds. The order inside matters: ended, missing and inactive
    // objects are sorted out before time is added or anything is written.
    void Step(float dt) {
        const size_t n = recs.size();  // tweens started by callbacks begin next frame
        bool anyDone = false;
        for (size_t i = 0; i < n; ++i) {
            Rec& r = *recs[i];
            if (r.done) {
                anyDone = true;
                continue;
            }
            GameObject* go = r.target.Get();
            if (!go) {
                r.done = anyDone = true;  // the tween ends with its object
                continue;
            }
            // Neither the delay nor the pass moves on while the object is inactive.
            if (!go->activeInHierarchy()) continue;  // paused with its object
            r.elapsed += dt;
            if (r.elapsed < r.p.delay) continue;
            if (!r.started) Begin(*go, r);
            if (r.done) continue;  // onStart stopped it
            // Time beyond the delay counts at once: with a delay of 0.5 and 0.52 elapsed, the
            // first applied position is 0.02 seconds in.
            float active = r.elapsed - r.p.delay;
            float t = r.p.time > 0.0f ? active / r.p.time : 1.0f;
            if (t < 1.0f - 1e-5f) {  // float sums of frame times land a hair short of the end
                Apply(*go, r, r.forward ? t : 1.0f - t);
                continue;
            }
            switch (r.p.loop) {
                case LoopType::None: {
                    Apply(*go, r, r.forward ? 1.0f : 0.0f);
                    // Flagged before onComplete so that the callback can request the same tween
                    // again without being refused as a duplicate.
                    r.done = anyDone = true;
                    if (r.p.onComplete) {
                        auto cb = r.p.onComplete;
                        cb();
                    }
                    break;
                }
                case LoopType::Loop:
                case LoopType::PingPong: {
                    // Time past the end carries into the next pass. A sum of frame
                    // times that lands a hair short of the end carries nothing: taking
                    // fmod of it would start the next pass as good as finished.
                    float over = r.p.time > 0.0f ? std::fmod(std::max(0.0f, active - r.p.time), r.p.time) : 0.0f;
                    // Restarts after the delay, which is waited for just once. With time 1, delay
                    // 0.5 and 1.6 elapsed, 0.1 is left over, elapsed becomes 0.6 and the next pass
                    // goes on from t = 0.1.
                    r.elapsed = r.p.delay + over;
                    if (r.p.loop == LoopType::PingPong) {
                        Apply(*go, r, r.forward ? 1.0f : 0.0f);  // touch the end exactly once per pass
                        r.forward = !r.forward;
                    } else {
                        // The end is shown for this frame before the next pass begins. The ends
                        // captured in Begin stay as they are, so a looping By repeats the same
                        // stretch instead of adding up.
                        Apply(*go, r, 1.0f);
                    }
                    break;
                }
            }
        }
        // Erased after the loop, since removing inside it would shift the indices. A record
        // flagged by a callback after its turn goes at the latest in the next Step.
        if (anyDone) std::erase_if(recs, [](const auto& r) { return r->done; });
    }
};

TweenRunner::TweenRunner() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
TweenRunner::~TweenRunner() = default;
void TweenRunner::Step(float dt) { impl_->Step(dt); }
void TweenRunner::Clear() { impl_->recs.clear(); }
size_t TweenRunner::size() const {
    // Records that are done but not yet erased are left out.
    return static_cast<size_t>(std::count_if(impl_->recs.begin(), impl_->recs.end(), [](auto& r) { return !r->done; }));
}

namespace Tween {

namespace {
TweenRunner::Impl& R() { return World::Get().tweens().impl(); }

TweenId Transformish(GameObject& go, Kind kind, Mode mode, const Vec3& v, TweenParams p) {
    Vec4 req(v, 0);
    if (auto* r = R().Add(go, kind, mode, req, p)) {
        if (mode == Mode::From) {
            // From tweens jump to the given value at once and return to where the object was.
            Vec3 cur = TweenRunner::Impl::Current(go, kind, r->p.isLocal);
            Vec3 from = v;
            // Measured from the current angle: at 10, a start of 350 becomes -10, so the turn back
            // covers 20 degrees.
            if (kind == Kind::Rotate) from = ShortestEulerTarget(cur, v);
            r->a = Vec4(from, 0);
            r->b = Vec4(cur, 0);
            // Written now rather than in Begin, so the object already stands at the start value
            // while the delay runs.
            TweenRunner::Impl::SetCurrent(go, kind, r->p.isLocal, from);
        }
        return r->id;
    }
    return R().IdOfRunning(go, kind, mode, req, p, false);
}

TweenId Colorish(GameObject& go, Mode mode, const Color& c, TweenParams p, bool alphaOnly) {
    if (auto* r = R().Add(go, Kind::Color, mode, c, p, alphaOnly)) {
        if (mode == Mode::From) {
            // The set of targets is fixed at the time of the request; children added during the
            // delay are not part of it.
            TweenRunner::Impl::CollectColorTargets(go, r->p.includeChildren, *r);
            for (auto& [h, ct] : r->colorTargets) {
                Color cur = ct->GetTweenColor();
                r->startColors.push_back(cur);  // where it returns to
                ct->SetTweenColor(alphaOnly ? Color(cur.r, cur.g, cur.b, c.a) : c);
            }
        }
        return r->id;
    }
    return R().IdOfRunning(go, Kind::Color, mode, c, p, alphaOnly);
}

// Hands the record out through out so that the caller can attach an update callback of its own
// type. The first call to it comes from a later Step.
TweenId Valueish(GameObject& go, const Vec4& from, const Vec4& to, TweenParams p, TweenRunner::Impl::Rec** out) {
    auto* r = R().Add(go, Kind::Value, Mode::To, to, p);
    r->a = from;
    r->b = to;
    *out = r;
    return r->id;
}
}  // namespace

TweenId MoveTo(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::Move, Mode::To, v, std::move(p)); }
TweenId MoveFrom(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::Move, Mode::From, v, std::move(p)); }
TweenId MoveBy(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::Move, Mode::By, v, std::move(p)); }
TweenId RotateTo(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::Rotate, Mode::To, v, std::move(p)); }
TweenId RotateFrom(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::Rotate, Mode::From, v, std::move(p)); }
TweenId RotateBy(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::Rotate, Mode::By, v, std::move(p)); }
TweenId ScaleTo(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::Scale, Mode::To, v, std::move(p)); }
TweenId ScaleFrom(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::Scale, Mode::From, v, std::move(p)); }
TweenId ScaleBy(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::Scale, Mode::By, v, std::move(p)); }
TweenId PunchPosition(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::PunchPosition, Mode::By, v, std::move(p)); }
TweenId PunchScale(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::PunchScale, Mode::By, v, std::move(p)); }
TweenId PunchRotation(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::PunchRotation, Mode::By, v, std::move(p)); }
TweenId ShakePosition(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::ShakePosition, Mode::By, v, std::move(p)); }
TweenId ShakeRotation(GameObject& go, const Vec3& v, TweenParams p) { return Transformish(go, Kind::ShakeRotation, Mode::By, v, std::move(p)); }

TweenId ColorTo(GameObject& go, const Color& c, TweenParams p) { return Colorish(go, Mode::To, c, std::move(p), false); }
TweenId ColorFrom(GameObject& go, const Color& c, TweenParams p) { return Colorish(go, Mode::From, c, std::move(p), false); }
// The zeros are never shown, as alphaOnly takes the other channels from the target. Keeping them
// constant lets two fades to the same alpha compare as equal.
TweenId FadeTo(GameObject& go, float a, TweenParams p) { return Colorish(go, Mode::To, Color(0, 0, 0, a), std::move(p), true); }
TweenId FadeFrom(GameObject& go, float a, TweenParams p) { return Colorish(go, Mode::From, Color(0, 0, 0, a), std::move(p), true); }

TweenId ValueTo(GameObject& go, float from, float to, TweenParams p, std::function<void(float)> onUpdate) {
    TweenRunner::Impl::Rec* r = nullptr;
    TweenId id = Valueish(go, Vec4(from, 0, 0, 0), Vec4(to, 0, 0, 0), std::move(p), &r);
    r->onFloat = std::move(onUpdate);
    return id;
}
TweenId ValueTo(GameObject& go, const Vec3& from, const Vec3& to, TweenParams p, std::function<void(const Vec3&)> onUpdate) {
    TweenRunner::Impl::Rec* r = nullptr;
    TweenId id = Valueish(go, Vec4(from, 0), Vec4(to, 0), std::move(p), &r);
    r->onVec3 = std::move(onUpdate);
    return id;
}
TweenId ValueTo(GameObject& go, const Color& from, const Color& to, TweenParams p, std::function<void(const Color&)> onUpdate) {
    TweenRunner::Impl::Rec* r = nullptr;
    TweenId id = Valueish(go, from, to, std::move(p), &r);
    r->onColor = std::move(onUpdate);
    return id;
}

// Flags the records and leaves the object at its current value; Step removes them later.
void Stop(GameObject& go) {
    for (auto& r : R().recs)
        if (r->target.Get() == &go) r->done = true;
}

void Stop(TweenId id) {
    for (auto& r : R().recs)
        if (r->id == id) r->done = true;
}

// Tweens still waiting for their delay are counted too.
int Count(const GameObject& go) {
    int n = 0;
    for (auto& r : R().recs)
        if (!r->done && r->target.Get() == &go) ++n;
    return n;
}

// False both for a record that is done and for an id that is no longer, or never was, in the list.
bool IsRunning(TweenId id) {
    for (auto& r : R().recs)
        if (r->id == id) return !r->done;
    return false;
}

}  // namespace Tween
}  // namespace engine
