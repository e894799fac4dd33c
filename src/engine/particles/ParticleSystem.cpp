// Particle emission and simulation. Storage is reserved up to maxParticles once, particles die
// by swap-removal, so a running effect allocates nothing frame to frame.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/particles/ParticleSimulation.h"
#include "engine/runtime/GameObject.h"

namespace engine {

namespace {
// Downward acceleration at a gravityModifier of 1. Simulate negates it onto world Y, so a negative
// modifier, as Fire and Smoke use, makes particles rise.
constexpr float kGravity = 9.81f;
// Reserve and Spawn clamp maxParticles with this same limit. Keep the two in step, or push_back
// could outgrow the reserved storage.
constexpr int kMaxParticlesLimit = 100000;
// A tiny pass with a long frame must not spin: later passes of that frame are dropped.
constexpr int kMaxPassesPerFrame = 16;
uint64_t gSeedCounter = 0x9E3779B97F4A7C15ull;

Color Mix(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void ParticleBurst::Describe(StructBuilder<ParticleBurst>& b) {
    b.field("time", &ParticleBurst::time);
    b.field("count", &ParticleBurst::count);
    b.field("cycles", &ParticleBurst::cycles);
    b.field("interval", &ParticleBurst::interval);
}

// Takes either a name, matched exactly, or an integer index. The index is what gets stored, so the
// names must stand in the order of the enum's values. With three names 2 is accepted and 3
// refused; on a refusal the error lists the choices and value keeps what it held.
bool detail::LoadNamedEnum(int& value, const Json& j, LoadContext& c, const std::string& where,
                           const char* const* names, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += (i ? ", " : "") + std::string(names[i]);
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (int i = 0; i < count; ++i) {
            if (s == names[i]) {
                value = i;
                return true;
            }
        }
        c.Error(where, "'" + s + "' is not one of " + all);
        return false;
    }
    if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        // Compared while still 64 bits wide: after the cast, 4294967296 would have become 0 and
        // passed as the first name.
        if (i >= 0 && i < count) {
            value = static_cast<int>(i);
            return true;
        }
    }
    c.Error(where, "expected one of " + all);
    return false;
}

// Awake walks this table to merge a preset with the designer's values. A field missing here would
// not receive the preset's value there.
HC_DEFINE_COMPONENT(ParticleSystem) {
    t.field("preset", &ParticleSystem::preset);
    t.field("duration", &ParticleSystem::duration);
    t.field("looping", &ParticleSystem::looping);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("startDelay", &ParticleSystem::startDelay);
    t.field("startLifetime", &ParticleSystem::startLifetime);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("startRotation", &ParticleSystem::startRotation);
    t.field("startColorMin", &ParticleSystem::startColorMin);
    t.field("startColorMax", &ParticleSystem::startColorMax);
    t.field("gravityModifier", &ParticleSystem::gravityModifier);
    t.field("simulationSpace", &ParticleSystem::simulationSpace);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.field("stopAction", &ParticleSystem::stopAction);
    t.field("randomSeed", &ParticleSystem::randomSeed);
    t.field("rateOverTime", &ParticleSystem::rateOverTime);
    t.field("bursts", &ParticleSystem::bursts);
    t.field("shape", &ParticleSystem::shape);
    t.field("shapeRadius", &ParticleSystem::shapeRadius);
    t.field("shapeAngle", &ParticleSystem::shapeAngle);
    t.field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.field("rotationSpeed", &ParticleSystem::rotationSpeed);
    t.field("drag", &ParticleSystem::drag);
    t.field("texture", &ParticleSystem::texture);
    t.field("additive", &ParticleSystem::additive);
}

ParticleSystem::~ParticleSystem() = default;

namespace {
struct PlainSave : SaveContext {
    std::string PathOf(const GameObject*) const override { return {}; }
};
// References are handed over as they are: Awake copies between two systems in place, not into a
// cloned hierarchy where objects would need remapping.
struct PlainCopy : CopyContext {
    GameObject* MapObject(GameObject* source) const override { return source; }
    Component* MapComponent(Component* source) const override { return source; }
};
}  // namespace

// Writes just the fields a preset names; the others keep what ps already had. Awake therefore
// passes a fresh system, whose remaining fields are defaults. The preset field itself is not set
// here.
void ParticleSystem::ConfigurePreset(ParticleSystem& ps, ParticlePreset p) {
    // Shared by every preset: one-shot effects that leave their particles in the world.
    auto oneShot = [&ps](float seconds) {
        ps.duration = seconds;
        ps.looping = false;
        ps.rateOverTime = 0.0f;
        ps.simulationSpace = ParticleSimulationSpace::World;
        ps.startRotation = {0.0f, 360.0f};
    };
    switch (p) {
        case ParticlePreset::None:
            return;
        case ParticlePreset::MuzzleFlash:
            // Rides on the barrel, so it stays in the gun's space; gone within a tenth of a second.
            oneShot(0.1f);
            // Has to follow oneShot, which sets World.
            ps.simulationSpace = ParticleSimulationSpace::Local;
            ps.startLifetime = {0.05f, 0.08f};
            ps.startSpeed = {0.5f, 1.5f};
            ps.startSize = {0.25f, 0.4f};
            ps.startColorMin = {1.0f, 0.85f, 0.5f, 1.0f};
            ps.startColorMax = {1.0f, 0.7f, 0.3f, 1.0f};
            // Six particles at time 0 in a single cycle. With one cycle the interval has no
            // effect, since EmitOver multiplies it by the cycle index 0.
            ps.bursts = {ParticleBurst{0.0f, 6, 1, 0.01f}};
            ps.shape = ParticleShape::Cone;
            ps.shapeRadius = 0.02f;
            ps.shapeAngle = 15.0f;
            // A factor on the start size, reached in a straight line at the end of life: a 0.4
            // particle grows towards 0.6, and is at 0.5 halfway.
            ps.sizeOverLifetime = 1.5f;
            ps.colorOverLifetime = {1.0f, 1.0f, 1.0f, 0.0f};
            ps.maxParticles = 32;
            ps.texture = "Flare";
            ps.additive = true;
            break;
        case ParticlePreset::Sparks:
            oneShot(0.3f);
            ps.startLifetime = {0.2f, 0.5f};
            ps.startSpeed = {4.0f, 9.0f};
            ps.startSize = {0.03f, 0.06f};
            ps.startColorMin = {1.0f, 0.9f, 0.5f, 1.0f};
            ps.startColorMax = {1.0f, 0.6f, 0.2f, 1.0f};
            ps.gravityModifier = 1.0f;
            ps.bursts = {ParticleBurst{0.0f, 16, 1, 0.01f}};
            ps.shape = ParticleShape::Cone;
            ps.shapeRadius = 0.02f;
            ps.shapeAngle = 35.0f;
            ps.sizeOverLifetime = 0.3f;
            ps.colorOverLifetime = {1.0f, 0.6f, 0.3f, 0.0f};
            ps.drag = 0.5f;
            ps.maxParticles = 64;
            ps.texture = "SoftDot";
            ps.additive = true;
            break;
        case ParticlePreset::Dust:
            oneShot(0.5f);
            ps.startLifetime = {0.6f, 1.2f};
            ps.startSpeed = {0.5f, 1.5f};
            ps.startSize = {0.15f, 0.35f};
            ps.startColorMin = {0.6f, 0.55f, 0.45f, 0.6f};
            ps.startColorMax = {0.75f, 0.7f, 0.6f, 0.8f};
            ps.gravityModifier = 0.05f;
            ps.bursts = {ParticleBurst{0.0f, 12, 1, 0.01f}};
            ps.shape = ParticleShape::Cone;
            ps.shapeRadius = 0.1f;
            ps.shapeAngle = 45.0f;
            ps.sizeOverLifetime = 2.5f;
            ps.colorOverLifetime = {1.0f, 1.0f, 1.0f, 0.0f};
            ps.drag = 1.5f;
            ps.maxParticles = 48;
            ps.texture = "SoftDot";
            ps.additive = false;
            break;
        case ParticlePreset::Blood:
            oneShot(0.3f);
            ps.startLifetime = {0.3f, 0.6f};
            ps.startSpeed = {1.5f, 4.0f};
            ps.startSize = {0.04f, 0.1f};
            ps.startColorMin = {0.55f, 0.0f, 0.0f, 1.0f};
            ps.startColorMax = {0.8f, 0.05f, 0.05f, 1.0f};
            ps.gravityModifier = 1.0f;
            ps.bursts = {ParticleBurst{0.0f, 20, 1, 0.01f}};
            ps.shape = ParticleShape::Cone;
            ps.shapeRadius = 0.05f;
            ps.shapeAngle = 30.0f;
            ps.sizeOverLifetime = 0.8f;
            ps.colorOverLifetime = {0.8f, 0.8f, 0.8f, 0.0f};
            ps.drag = 0.3f;
            ps.maxParticles = 64;
            ps.texture = "SoftDot";
            ps.additive = false;
            break;
        case ParticlePreset::Explosion:
            oneShot(1.0f);
            ps.startLifetime = {0.5f, 1.2f};
            ps.startSpeed = {3.0f, 8.0f};
            ps.startSize = {0.8f, 1.8f};
            ps.startColorMin = {1.0f, 0.8f, 0.4f, 1.0f};
            ps.startColorMax = {1.0f, 0.45f, 0.1f, 1.0f};
            // Both bursts together make 60 particles, well under the cap of 128, so the second is
            // not cut short while the first is still alive.
            ps.bursts = {ParticleBurst{0.0f, 40, 1, 0.01f}, ParticleBurst{0.05f, 20, 1, 0.01f}};
            // Spawn reads no angle for a sphere, so shapeAngle is left alone.
            ps.shape = ParticleShape::Sphere;
            ps.shapeRadius = 0.5f;
            ps.sizeOverLifetime = 2.0f;
            ps.colorOverLifetime = {0.3f, 0.2f, 0.2f, 0.0f};
            ps.drag = 2.0f;
            ps.maxParticles = 128;
            ps.texture = "Flare";
            ps.additive = true;
            break;
        case ParticlePreset::Fire:
            // Burns until stopped (a wrecked helicopter, a drone going down).
            ps.duration = 1.0f;
            ps.looping = true;
            ps.simulationSpace = ParticleSimulationSpace::World;
            ps.startLifetime = {0.5f, 1.0f};
            ps.startSpeed = {0.8f, 1.8f};
            ps.startSize = {0.3f, 0.6f};
            ps.startRotation = {0.0f, 360.0f};
            ps.startColorMin = {1.0f, 0.7f, 0.2f, 0.9f};
            ps.startColorMax = {1.0f, 0.4f, 0.05f, 0.9f};
            // Gives about 1.47 upwards (9.81 times 0.15), so the flames speed up as they climb.
            ps.gravityModifier = -0.15f;
            // With lifetimes of at most 1 s, about 40 particles are alive at once, which leaves
            // room below the cap of 96.
            ps.rateOverTime = 40.0f;
            // A looping system fires its bursts again on each pass, so any left over from before
            // would pulse through the steady stream.
            ps.bursts.clear();
            ps.shape = ParticleShape::Cone;
            ps.shapeRadius = 0.3f;
            ps.shapeAngle = 10.0f;
            ps.sizeOverLifetime = 0.3f;
            ps.colorOverLifetime = {1.0f, 0.3f, 0.1f, 0.0f};
            ps.maxParticles = 96;
            ps.texture = "Flare";
            ps.additive = true;
            break;
        case ParticlePreset::Smoke:
            ps.duration = 2.0f;
            ps.looping = true;
            ps.simulationSpace = ParticleSimulationSpace::World;
            ps.startLifetime = {2.0f, 3.5f};
            ps.startSpeed = {0.4f, 1.0f};
            ps.startSize = {0.6f, 1.2f};
            ps.startRotation = {0.0f, 360.0f};
            ps.startColorMin = {0.25f, 0.25f, 0.25f, 0.5f};
            ps.startColorMax = {0.4f, 0.4f, 0.4f, 0.6f};
            ps.gravityModifier = -0.05f;
            ps.rateOverTime = 12.0f;
            ps.bursts.clear();
            ps.shape = ParticleShape::Cone;
            ps.shapeRadius = 0.3f;
            ps.shapeAngle = 15.0f;
            ps.sizeOverLifetime = 3.0f;
            ps.colorOverLifetime = {1.0f, 1.0f, 1.0f, 0.0f};
            ps.rotationSpeed = {-30.0f, 30.0f};
            // Drag balances the upward pull of about 0.49 at a speed near 1.6, so long-lived smoke
            // drifts instead of accelerating without end.
            ps.drag = 0.3f;
            ps.maxParticles = 96;
            ps.texture = "SoftDot";
            ps.additive = false;
            break;
    }
}

// Overwrites the designer's values, unlike Awake, which lets them win. It neither starts nor
// clears anything; particles already alive keep their start values but take the new drag, gravity
// and over-lifetime factors at the next step.
void ParticleSystem::ApplyPreset(ParticlePreset p) {
    ConfigurePreset(*this, p);
    preset = p;
}

// Merges three systems: untouched defaults, the preset's look, and this one. A field still equal
// to its default counts as not set and takes the preset's value. With Sparks, a drag changed to 2
// stays 2, while an untouched startSize becomes 0.03 to 0.06. A field deliberately set to its
// default cannot be told from an untouched one.
void ParticleSystem::Awake() {
    if (preset != ParticlePreset::None) {
        // Field by field through the type table, so a new designer field needs no code here.
        const ParticleSystem defaults;
        ParticleSystem look;
        ConfigurePreset(look, preset);
        PlainSave save;
        PlainCopy copy;
        for (const FieldInfo& f : type().fields) {
            // ConfigurePreset leaves look.preset at its default, so there is nothing to take over
            // from it.
            if (f.name == "preset") continue;
            // Values are compared in their saved form, so one test serves fields of different
            // types.
            if (f.save(*this, save) == f.save(defaults, save)) f.copy(look, *this, copy);
        }
    }
    // A non-zero seed repeats the same sequence on each run; zero takes the next value of the
    // shared counter, so such systems differ from one another. Multiplying by an odd constant maps
    // different seeds to different states. Seeding happens here and not in PlayOne, so a replay
    // continues the sequence.
    rng_ = randomSeed != 0 ? static_cast<uint64_t>(randomSeed) * 0x2545F4914F6CDD1Dull
                           : (gSeedCounter += 0x9E3779B97F4A7C15ull);
    // Comes after the merge, because the preset may have changed maxParticles.
    Reserve();
}

// With playOnAwake each enabling restarts the effect, not just the first. Resetting run_ is what
// makes PlayOne start afresh; it would otherwise return early for a playing system or merely
// resume a paused one. Without playOnAwake the system carries on with the particles and clock it
// had.
void ParticleSystem::OnEnable() {
    ParticleSimulation::Get().Add(this);
    registered_ = true;
    if (playOnAwake) {
        particles_.clear();
        run_ = Run::Stopped;
        PlayOne();
    }
}

// Particles and run state are kept, merely frozen. This can run in the middle of
// ParticleSimulation's pass, through a stop action; Remove then empties the handle instead of
// erasing it, so the indices of that pass stay valid.
void ParticleSystem::OnDisable() {
    if (registered_) ParticleSimulation::Get().Remove(this);
    registered_ = false;
}

// ---- control ----

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return PlayOne();
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        ps->PlayOne();
}

// A system paused while playing resumes with its clock, delay and particles intact. One paused
// while stopped falls through to a fresh start. One still emitting is left alone, but one whose
// emission has ended and whose last particles are fading starts again, and the old particles live
// on beside the new.
void ParticleSystem::PlayOne() {
    if (run_ == Run::Paused) {
        run_ = beforePause_;
        if (run_ == Run::Playing) return;
    }
    if (run_ == Run::Playing && emitting_) return;
    run_ = Run::Playing;
    emitting_ = true;
    time_ = 0.0f;
    delayLeft_ = std::max(0.0f, startDelay);
    rateCarry_ = 0.0f;
    passStart_ = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (!withChildren) return StopOne(behavior);
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        ps->StopOne(behavior);
}

// Normally the run stays Playing until the last particle has died, and Simulate then calls Finish.
// With no particles left Finish runs at once, so the stop action may fire inside this call. A
// paused system is released first, or its particles would never age out. One already stopped does
// not finish twice.
void ParticleSystem::StopOne(ParticleStopBehavior behavior) {
    emitting_ = false;
    if (run_ == Run::Paused) run_ = beforePause_;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
    if (run_ == Run::Playing && particles_.empty()) Finish();
}

void ParticleSystem::Pause(bool withChildren) {
    auto pause = [](ParticleSystem& ps) {
        // A second pause would store Paused in beforePause_, and Play could then no longer tell
        // what to resume.
        if (ps.run_ == Run::Paused) return;
        ps.beforePause_ = ps.run_;
        ps.run_ = Run::Paused;
    };
    if (!withChildren) return pause(*this);
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        pause(*ps);
}

// Leaves the run state alone: an emitting system goes on emitting, and one that has ended its
// emission finishes at its next Simulate.
void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) return particles_.clear();
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        ps->particles_.clear();
}

// The state is settled before the action, so code triggered by it sees a stopped system. The
// action hits the whole game object, not just this component. Both callers make this their last
// step; keep it so, as nothing should touch the system after a Destroy.
void ParticleSystem::Finish() {
    run_ = Run::Stopped;
    emitting_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            engine::Destroy(&gameObject());
            break;
    }
}

// A paused system counts as alive even without particles, and so does a stopped one that still has
// some, for example from Emit.
bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) {
        return ps.run_ != Run::Stopped || !ps.particles_.empty();
    };
    if (!withChildren) return alive(*this);
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*ps)) return true;
    return false;
}

// Matches how Spawn stores particles: local ones stay in the object's space and need its matrix,
// world ones were already transformed at birth.
Mat4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == ParticleSimulationSpace::Local ? transform().localToWorldMatrix()
                                                             : Mat4(1.0f);
}

// Works in any run state and does not change it. On a stopped system the particles still fly and
// die, but no stop action follows them. Whatever exceeds maxParticles is dropped by Spawn.
void ParticleSystem::Emit(int count) {
    Reserve();
    const Mat4 toWorld = transform().localToWorldMatrix();
    const Quat rotation = transform().rotation();
    for (int i = 0; i < count; ++i) Spawn(toWorld, rotation, 0.0f);
}

// ---- simulation ----

float ParticleSystem::Random01() {
    // splitmix64: cheap, good enough for looks, and independent of the game's own random
    // source so that effects never shift the gameplay's sequence.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and peaks at
    // 16777215/16777216. More bits could round up to 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

// Must run before spawning. Raising maxParticles costs one reallocation; lowering it cuts from the
// end of the list, which swap-removal has shuffled, so not necessarily the youngest go. A negative
// maximum counts as 0.
void ParticleSystem::Reserve() {
    const size_t cap = static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticlesLimit));
    if (particles_.size() > cap) particles_.resize(cap);
    if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleSystem::Spawn(const Mat4& toWorld, const Quat& worldRotation, float preAge) {
    if (particles_.size() >= static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticlesLimit)))
        return;
    Particle p;
    // The floor keeps age / lifetime from dividing by zero when the range yields zero or less.
    p.lifetime = std::max(Range(startLifetime), 0.001f);
    if (preAge >= p.lifetime) return;  // born and gone within the frame

    Vec3 pos{0.0f}, dir{0.0f, 0.0f, 1.0f};
    // Draws from the cube until a point falls inside the ball, just under two tries on average.
    // This keeps the spread even; squeezing the cube's corners inwards would crowd particles
    // there.
    auto insideSphere = [this] {
        for (;;) {
            Vec3 v(Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f);
            if (glm::dot(v, v) <= 1.0f) return v;
        }
    };
    auto onSphere = [&] {
        for (;;) {
            Vec3 v = insideSphere();
            const float len2 = glm::dot(v, v);
            if (len2 > 1e-6f) return v / std::sqrt(len2);
        }
    };
    auto inDisc = [this] {
        for (;;) {
            Vec2 v(Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f);
            if (glm::dot(v, v) <= 1.0f) return v;
        }
    };
    const float radius = std::max(shapeRadius, 0.0f);
    switch (shape) {
        case ParticleShape::Sphere: {
            const Vec3 u = insideSphere();
            pos = u * radius;
            const float len2 = glm::dot(u, u);
            // Flies outwards through its own starting point. It uses u, not pos, so a zero radius
            // still sprays in all directions; a point almost at the centre has no usable direction
            // and gets a random one.
            dir = len2 > 1e-6f ? u / std::sqrt(len2) : onSphere();
            break;
        }
        case ParticleShape::Cone: {
            // A particle at the rim leaves at the full angle, one at the centre straight ahead.
            const float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * math::kDeg2Rad);
            const Vec2 u = inDisc();
            pos = Vec3(u * radius, 0.0f);
            const Vec2 tilt = (radius > 0.0f ? u : inDisc()) * spread;
            // At 45 degrees spread is 1: a particle at the rim leaves along (1, 0, 1), 45 degrees
            // off the axis, and one halfway out at about 27 degrees.
            dir = glm::normalize(Vec3(tilt, 1.0f));
            break;
        }
        case ParticleShape::Point:
            dir = onSphere();
            break;
    }

    const float speed = Range(startSpeed);
    if (simulationSpace == ParticleSimulationSpace::World) {
        // The matrix brings in the object's scale but the velocity is only rotated, so scaling the
        // object widens the shape without making particles faster.
        p.position = Vec3(toWorld * Vec4(pos, 1.0f));
        p.velocity = worldRotation * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.startSize = std::max(Range(startSize), 0.0f);
    p.rotation = Range(startRotation);
    p.rotationSpeed = Range(rotationSpeed);
    // One random number for all channels keeps the colour on the line between the two, instead of
    // mixing hues neither end has.
    p.startColor = Mix(startColorMin, startColorMax, Random01());
    p.size = p.startSize;
    p.color = p.startColor;
    if (preAge > 0.0f) {
        // Emitted part-way through the frame: it has already flown for that long.
        p.position += p.velocity * preAge + 0.5f * gravity_ * preAge * preAge;
        // After the position, whose formula needs the launch velocity.
        p.velocity += gravity_ * preAge;
        p.rotation += p.rotationSpeed * preAge;
        p.age = preAge;
        const float t = p.age / p.lifetime;
        p.size = p.startSize * math::Lerp(1.0f, sizeOverLifetime, t);
        p.color = p.startColor * Mix(Color(1.0f), colorOverLifetime, t);
    }
    particles_.push_back(p);
}

// Emits for the stretch from..to of the pass clock. extraAge is the frame time that remains after
// to, so a particle leaving at time at is to - at + extraAge old when the frame ends.
void ParticleSystem::EmitOver(float from, float to, bool inclusiveStart, const Mat4& toWorld,
                              const Quat& rotation, float extraAge) {
    // Rate: evenly spread over the segment, each pre-aged by how long ago it left.
    const float rate = std::isfinite(rateOverTime) ? std::max(rateOverTime, 0.0f) : 0.0f;
    if (rate > 0.0f) {
        // Fractions carry over between frames. At 40/s and 60 frames a second each adds 0.667,
        // giving 0, 1 and 1 particles: two in three frames, as the rate asks.
        rateCarry_ += rate * (to - from);
        // The tolerance keeps 20/s over ten 0.1 s frames at 20, not 19: frame steps sum inexactly.
        const int n = static_cast<int>(rateCarry_ + 1e-4f);
        // The tolerance can leave this slightly negative; the debt is made up by the next frames,
        // so no extra particles build up.
        rateCarry_ -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            // The middle of each share: two particles over 0 to 0.1 s leave at 0.025 and 0.075.
            const float at =
                from + (to - from) * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            Spawn(toWorld, rotation, to - at + extraAge);
        }
    }
    for (const ParticleBurst& b : bursts) {
        const int cycles = std::max(b.cycles, 1);
        for (int k = 0; k < cycles; ++k) {
            const float at = b.time + static_cast<float>(k) * std::max(b.interval, 0.0f);
            // Later cycles cannot come earlier, as the interval is held at zero or more.
            if (at > to) break;
            // The start is excluded because the previous stretch ended there and has already fired
            // it; otherwise a burst on a frame boundary would go off twice. The first stretch of a
            // pass has no predecessor and includes it, which is what lets a burst at time 0 fire.
            if (at < from || (at == from && !inclusiveStart)) continue;
            for (int i = 0; i < b.count; ++i) Spawn(toWorld, rotation, to - at + extraAge);
        }
    }
}

// Existing particles are stepped before new ones are emitted: the newborn arrive already aged to
// the end of the frame and would otherwise move twice. Stopped systems still step their particles;
// they just emit nothing.
void ParticleSystem::Simulate(float dt) {
    if (run_ == Run::Paused || !std::isfinite(dt) || dt <= 0.0f) return;
    Reserve();

    gravity_ = Vec3(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local particles are stored in the object's axes, so world down is turned into them;
    // otherwise a tilted object would make its particles fall sideways.
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f)
        gravity_ = transform().InverseTransformDirection(gravity_);

    // Live particles age, move and fade; the dead are swapped out.
    const float keep = std::max(0.0f, 1.0f - std::max(drag, 0.0f) * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put, because the particle moved into this slot has not been stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Drag 2 over a 0.1 s frame keeps 0.8 of the velocity. keep stops at zero, so strong drag
        // or a long frame halts a particle rather than throwing it backwards.
        p.velocity = (p.velocity + gravity_ * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        const float t = p.age / p.lifetime;
        p.size = p.startSize * math::Lerp(1.0f, sizeOverLifetime, t);
        p.color = p.startColor * Mix(Color(1.0f), colorOverLifetime, t);
        ++i;
    }

    if (run_ == Run::Playing && emitting_) {
        const Mat4 toWorld = transform().localToWorldMatrix();
        const Quat rotation = transform().rotation();
        // A pass of zero length would never use up any of the frame.
        const float pass = std::max(duration, 0.01f);
        float left = dt;
        // The delay consumes only its part of the frame: with 0.03 s left of it and a frame of
        // 0.05 s, emission gets 0.02 s. It is set by PlayOne, so loops do not repeat it.
        if (delayLeft_ > 0.0f) {
            const float d = std::min(delayLeft_, left);
            delayLeft_ -= d;
            left -= d;
        }
        // Cuts the frame at the ends of passes. For a looping 1 s system at 0.95 and a 0.1 s
        // frame, it emits over 0.95 to 1.0 and then 0 to 0.05.
        for (int passes = 0; left > 0.0f && emitting_;) {
            const float step = std::min(left, pass - time_);
            // Reduced before the call, since EmitOver needs the time remaining after this stretch
            // as extraAge.
            left -= step;
            EmitOver(time_, time_ + step, passStart_, toWorld, rotation, left);
            passStart_ = false;
            time_ += step;
            if (time_ < pass) continue;
            if (!looping) {
                emitting_ = false;
                time_ = pass;
            } else {
                time_ = 0.0f;
                passStart_ = true;
                if (++passes >= kMaxPassesPerFrame) break;
            }
        }
    }

    // Waiting for emission to end keeps a system alive through its start delay and between bursts,
    // when it may have no particles.
    if (run_ == Run::Playing && !emitting_ && particles_.empty()) Finish();
}

}  // namespace engine
