// A CPU particle system: particles are born from a shape at the object, fly, fall with gravity
// and fade, drawn as camera-facing quads. A frame (FrameUpdate, with the scaled frame time, so
// slow motion slows them and a pause freezes them) only advances the system's clock, buries the
// particles whose lives are over and emits new ones: no particle's state advances, because its
// motion has a closed form in its age (StateOf), worked out where it is drawn. Nothing of the
// game reads where a particle is, so a phone pays for the positions of what it draws, once a
// frame, and nothing for the rest. Play and Stop reach the systems on child objects too. A
// looping system can be given the camera that watches it: while none of it can be seen from
// there it pauses. Times in seconds of game time, distances in world units, angles in degrees.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class Camera;

class ParticleSystem : public RenderComponent {
public:
    // A value drawn uniformly from [min, max] for each new particle.
    struct Range {
        float min = 0, max = 0;
        Range() = default;
        Range(float v) : min(v), max(v) {}  // NOLINT: a single value is the common case
        Range(float lo, float hi) : min(lo), max(hi) {}
    };

    struct Main {
        enum class Space : std::uint8_t { World = 0, Local = 1 };  // where particles live once born

        float duration = 5;  // one cycle of emission and bursts, > 0
        bool looping = true;
        bool playOnAwake = true;  // starts playing each time it becomes active
        Range startLifetime{2};
        Range startSpeed{3};
        Range startSize{0.3f};
        Range startRotation{0};         // degrees about the view axis
        Range angularVelocity{0};       // degrees per second
        Color startColor = Color::White();
        std::vector<Color> startColorChoices;  // when not empty, each particle picks one instead
        float gravityModifier = 0;      // times 9.81 units/s² downward
        float drag = 0;                 // fraction of speed lost per second, >= 0
        Space simulationSpace = Space::World;
        int maxParticles = 1000;
    };

    struct Burst {
        float time = 0;      // seconds into the cycle
        int count = 30;
        int cycles = 1;      // how many times it fires per cycle
        float interval = 0.1f;  // seconds between its cycles
    };

    struct Emission {
        bool enabled = true;
        float rateOverTime = 10;           // particles per second
        float rateOverTimeMultiplier = 1;  // scales rateOverTime
        std::vector<Burst> bursts;
    };

    struct Shape {
        enum class Kind : std::uint8_t { Cone = 0, Sphere = 1, Box = 2 };

        Kind kind = Kind::Cone;
        float angle = 25;    // cone: spread from the object's forward (+z) axis, degrees
        float radius = 0.5f; // cone: base radius; sphere: radius
        Vec3 boxSize{1};     // box: particles start inside it and fly along +z
    };

    // Over each particle's life: size and alpha go linearly from start to these factors.
    struct OverLifetime {
        float endSize = 1;
        float endAlpha = 0;
    };

    Main main;
    Emission emission;
    Shape shape;
    OverLifetime overLifetime;
    std::shared_ptr<Material> material;  // "_BaseMap", blend; nullptr: soft round dots, alpha-blended
    // While all of a looping system, its particles and its emitter, lies behind this camera, its
    // frames pause it where it is (no ageing, no emission); it goes on the first frame any of it
    // is back in front. A running one looks only every few frames, so it may run a few more.
    // Sparks of something passed cost nothing then. A system that does not loop ends by itself,
    // and callers may wait for that, so it always runs. nullptr: always runs.
    const Camera* viewer = nullptr;

    ParticleSystem();

    void Play(bool withChildren = true);
    // Stops emitting; the particles alive fly on until they die, unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // From Play until Stop, or until a cycle that does not loop has ended and its last particle died.
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return emitting; }
    // Nothing of it can be seen from `viewer`, so its frames leave it as it is.
    bool OutOfSight() const;
    int particleCount() const { return static_cast<int>(particles.size()); }
    float time() const { return cycleTime; }  // seconds into the current cycle

    // Advances by `seconds` of game time; FrameUpdate calls it with the scaled frame time.
    void Simulate(float seconds);

    // A particle as it was born; where it is now follows from its age.
    struct Particle {
        Vec3 position{0};  // world or local, by main.simulationSpace
        Vec3 velocity{0};
        double born = 0;   // the system's clock then
        float lifetime = 1;
        float size = 1, rotation = 0, angularVelocity = 0;
        Color color;
    };
    const std::vector<Particle>& alive() const { return particles; }

    // A living particle now: gravity and drag act on it continuously (dv/dt = g - drag * v), so
    // where it is does not depend on how its frames fell.
    struct State {
        Vec3 position{0}, velocity{0};  // in simulation space
        float age = 0;
        float rotation = 0;
    };
    State StateOf(const Particle& p) const;
    // The parts of it that need no motion worked out.
    float AgeOf(const Particle& p) const { return static_cast<float>(clock - p.born); }
    static float RotationAt(const Particle& p, float age) { return p.rotation + p.angularVelocity * age; }

    void OnPooled() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void FrameUpdate() override;
    void Collect(RenderList& list) override;

private:
    // Room for the most particles the settings can keep alive at once.
    void KeepRoom();
    template <class F>
    void ForSelfAndChildren(bool withChildren, F f);
    void SpawnOne();
    void BuryTheDead();
    std::size_t MostAlive() const;

    std::vector<Particle> particles;
    std::vector<int> burstsFired;  // per burst, cycles fired in this cycle
    // The box of the particles' positions in simulation space, found when first asked and kept
    // until the clock moves on or one is born.
    mutable Vec3 lowest{0}, highest{0};
    mutable bool boundsKnown = false;
    bool paused = false;  // out of sight when it last looked
    int framesToNextLook = 0;
    Random random;
    // Game time this system has run; double, so ages stay exact however long it loops.
    double clock = 0;
    double nextDeath = 0;  // no particle alive dies before this on the clock
    float cycleTime = 0;
    float emitDebt = 0;  // fraction of a particle owed by the emission rate
    bool playing = false;
    bool emitting = false;
};

}  // namespace engine
