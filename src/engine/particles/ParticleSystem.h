// A particle effect on an object: emission (rate and bursts) from a sphere, cone or point,
// a CPU simulation stepped each frame, and the live particles for the renderer to draw.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Transform.h"

namespace engine {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Sphere, Cone, Point };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
// What happens to the object once a stopped system has no particles left.
enum class ParticleStopAction { None, Disable, Destroy };

// Looks the game uses, each a full set of the fields below; see ParticleSystem::preset.
enum class ParticlePreset { None, MuzzleFlash, Sparks, Dust, Blood, Explosion, Fire, Smoke };

// Scene files name these enumerations by their names ("World", "Cone", "Sparks"); an
// integer is still read as the value, for files written by older tools.
template <class E>
struct ParticleEnumNames;
template <>
struct ParticleEnumNames<ParticleSimulationSpace> {
    static constexpr const char* names[] = {"Local", "World"};
};
template <>
struct ParticleEnumNames<ParticleShape> {
    static constexpr const char* names[] = {"Sphere", "Cone", "Point"};
};
template <>
struct ParticleEnumNames<ParticleStopAction> {
    static constexpr const char* names[] = {"None", "Disable", "Destroy"};
};
template <>
struct ParticleEnumNames<ParticlePreset> {
    static constexpr const char* names[] = {"None",  "MuzzleFlash", "Sparks", "Dust",
                                            "Blood", "Explosion",   "Fire",   "Smoke"};
};

namespace detail {
bool LoadNamedEnum(int& value, const Json& j, LoadContext& c, const std::string& where,
                   const char* const* names, int count);
}  // namespace detail

template <class E>
struct NamedEnumFieldTraits {
    static constexpr const char* Name() { return "enum"; }
    static constexpr int Count() {
        return static_cast<int>(std::size(ParticleEnumNames<E>::names));
    }
    static bool Load(E& v, const Json& j, LoadContext& c, const std::string& w) {
        int i = 0;
        if (!detail::LoadNamedEnum(i, j, c, w, ParticleEnumNames<E>::names, Count())) return false;
        v = static_cast<E>(i);
        return true;
    }
    static Json Save(const E& v, SaveContext&) {
        const int i = static_cast<int>(v);
        return i >= 0 && i < Count() ? Json(ParticleEnumNames<E>::names[i]) : Json(i);
    }
    static void Copy(const E& s, E& d, const CopyContext&) { d = s; }
};
template <>
struct FieldTraits<ParticleSimulationSpace> : NamedEnumFieldTraits<ParticleSimulationSpace> {};
template <>
struct FieldTraits<ParticleShape> : NamedEnumFieldTraits<ParticleShape> {};
template <>
struct FieldTraits<ParticleStopAction> : NamedEnumFieldTraits<ParticleStopAction> {};
template <>
struct FieldTraits<ParticlePreset> : NamedEnumFieldTraits<ParticlePreset> {};

// A number of particles at once, `time` seconds into each pass of the system;
// repeated `cycles` times, `interval` seconds apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;  // [Limit: >= 1]
    float interval = 0.01f;
    static void Describe(StructBuilder<ParticleBurst>& b);
};

struct Particle {
    Vec3 position{0.0f};  // in the simulation space (the system's local space, or the world)
    Vec3 velocity{0.0f};
    float size = 1.0f;  // current edge length [Units: m]
    float startSize = 1.0f;
    float rotation = 0.0f;       // degrees, in the view plane
    float rotationSpeed = 0.0f;  // degrees per second
    Color color{1.0f};           // current
    Color startColor{1.0f};
    float age = 0.0f;       // seconds
    float lifetime = 1.0f;  // seconds
};

class ParticleSystem : public Component {
    HC_COMPONENT(ParticleSystem, Component)

public:
    // A ready-made look. When the object wakes, every field still at its constructor
    // default takes the preset's value, so a scene names "Sparks" and overrides only what
    // differs (a field set back to exactly its default is indistinguishable and takes the preset).
    ParticlePreset preset = ParticlePreset::None;

    // ---- main (designer data; ranges are (min, max), each particle draws within) ----
    float duration = 5.0f;  // seconds of one pass [Limit: >= 0.01]
    bool looping = true;
    bool playOnAwake = true;  // plays (from the start) each time the object becomes active
    float startDelay = 0.0f;
    Vec2 startLifetime{5.0f, 5.0f};
    Vec2 startSpeed{5.0f, 5.0f};     // [Units: m/s]
    Vec2 startSize{1.0f, 1.0f};      // [Units: m]
    Vec2 startRotation{0.0f, 0.0f};  // degrees
    Color startColorMin{1.0f};
    Color startColorMax{1.0f};
    float gravityModifier = 0.0f;  // 1: falls like a dropped stone
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;  // emission beyond this is dropped [Limit: 0..100000]
    ParticleStopAction stopAction = ParticleStopAction::None;
    int randomSeed = 0;  // 0: a seed of its own per system

    // ---- emission ----
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;

    // ---- shape (local +Z is the cone's axis) ----
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;  // sphere radius, or the cone's base radius [Units: m]
    float shapeAngle = 25.0f;  // cone half-angle in degrees [Limit: 0..89]

    // ---- over the lifetime ----
    float sizeOverLifetime = 1.0f;  // size multiplier reached at the end of life
    Color colorOverLifetime{
        1.0f};  // colour multiplier reached at the end of life (alpha 0 fades out)
    Vec2 rotationSpeed{0.0f, 0.0f};  // degrees per second
    float drag = 0.0f;               // share of the speed lost per second

    // ---- drawing (read by the renderer) ----
    std::string texture;    // a built-in particle picture by name; empty: a soft dot
    bool additive = false;  // light-like blending (sparks, flashes) instead of alpha

    ParticleSystem() = default;
    ~ParticleSystem() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sets every field the preset defines (all of them, unlike the preset field at wake-up).
    void ApplyPreset(ParticlePreset p);
    // The preset's values on a system of its own (nothing else is touched).
    static void ConfigurePreset(ParticleSystem& ps, ParticlePreset p);

    // Starts emitting from the beginning of a pass (or resumes a pause). Playing an
    // already playing system changes nothing. Children's systems too unless told otherwise.
    void Play(bool withChildren = true);
    // Ends emission; live particles finish their lives (or vanish with StopEmittingAndClear).
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the live particles; emission carries on if playing.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not (still bounded by maxParticles).
    void Emit(int count);

    // Playing from Play() until stopped (or the last pass ended) and the last particle died.
    bool isPlaying() const { return run_ == Run::Playing; }
    bool isEmitting() const { return run_ == Run::Playing && emitting_; }
    bool isPaused() const { return run_ == Run::Paused; }
    bool isStopped() const { return run_ == Run::Stopped; }
    // Playing or with particles left, here or (withChildren) below.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current pass.
    float time() const { return time_; }

    const std::vector<Particle>& particles() const { return particles_; }
    // Maps particle positions to the world (identity for world-space systems).
    Mat4 SimulationToWorld() const;
    // Calls f(worldPosition, size, color, rotationDegrees) for each live particle.
    template <class F>
    void ForEachParticle(F&& f) const {
        const bool local = simulationSpace == ParticleSimulationSpace::Local;
        const Mat4 m = local ? SimulationToWorld() : Mat4(1.0f);
        for (const Particle& p : particles_)
            f(local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position, p.size, p.color, p.rotation);
    }

    // One frame of `dt` seconds; the particle simulation calls this for every live system.
    void Simulate(float dt);

private:
    enum class Run { Stopped, Playing, Paused };
    void PlayOne();
    void StopOne(ParticleStopBehavior behavior);
    void Finish();
    void Spawn(const Mat4& toWorld, const Quat& worldRotation, float preAge);
    void EmitOver(float from, float to, bool inclusiveStart, const Mat4& toWorld,
                  const Quat& rotation, float dt);
    float Random01();
    float Range(const Vec2& r) { return r.x + (r.y - r.x) * Random01(); }
    void Reserve();

    std::vector<Particle> particles_;
    Run run_ = Run::Stopped;
    Run beforePause_ = Run::Stopped;
    bool emitting_ = false;
    bool registered_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
    bool passStart_ = true;   // bursts at the very start of the pass are still due
    uint64_t rng_ = 0;
    Vec3 gravity_{0.0f};  // in the simulation space, for this frame
};

}  // namespace engine
