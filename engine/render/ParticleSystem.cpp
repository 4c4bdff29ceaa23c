#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kGravity = 9.81f;
constexpr int kFramesBetweenLooks = 8;

// Effects draw from their own sources, each seeded differently, so how many sparks fly never
// changes the game's seeded draws.
std::uint64_t NextEffectSeed() {
    static std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    seed += 0x632BE59BD9B4E019ull;
    return seed;
}

}  // namespace

ParticleSystem::ParticleSystem() : random(NextEffectSeed()) {}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    gameObject().ForEachComponentInChildren<ParticleSystem>(f, true);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        if (s.playing && s.emitting) return;
        s.playing = s.emitting = true;
        s.cycleTime = 0;
        s.emitDebt = 0;
        s.burstsFired.assign(s.emission.bursts.size(), 0);
    });
}

// A cycle's bursts and a lifetime's steady emission alive together, at most: a playing system
// then never grows its list (one that Emit overfills still may).
std::size_t ParticleSystem::MostAlive() const {
    float most = emission.rateOverTime * emission.rateOverTimeMultiplier * main.startLifetime.max;
    for (const Burst& b : emission.bursts) most += static_cast<float>(b.count) * static_cast<float>(std::max(b.cycles, 1));
    return static_cast<std::size_t>(std::clamp(std::ceil(most) + 1, 0.0f, static_cast<float>(main.maxParticles)));
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& s) {
        s.playing = s.emitting = false;
        if (clear) s.particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles.clear(); });
}

// Room for a whole cycle is taken before the first particle: when a pool makes the system, and
// again when it comes into play (its settings may have grown since), and kept while it waits in
// the pool.
void ParticleSystem::OnPooled() { KeepRoom(); }

void ParticleSystem::KeepRoom() {
    particles.reserve(MostAlive());
    burstsFired.reserve(emission.bursts.size());
}

void ParticleSystem::OnActivated() {
    KeepRoom();
    if (main.playOnAwake) {
        playing = emitting = false;
        Play(false);
    }
}

// Out of play, its particles are gone: one taken from a pool again starts where it now stands,
// not with sparks still hanging where it stood before.
void ParticleSystem::OnDeactivated() { particles.clear(); }

// Simulating what nobody sees only wastes the work, so a running system looks again only now
// and then; a paused one looks every frame, to go on the moment any of it can be seen again.
void ParticleSystem::FrameUpdate() {
    if (paused || --framesToNextLook <= 0) {
        paused = OutOfSight();
        framesToNextLook = kFramesBetweenLooks;
    }
    if (!paused) Simulate(scene().time.deltaTime);
}

bool ParticleSystem::OutOfSight() const {
    if (!viewer || !main.looping) return false;
    const Transform& eye = viewer->transform();
    const Vec3 from = eye.position(), axis = eye.forward();
    // How far in front of the camera the farthest corner of a box lies.
    const auto ahead = [&](Vec3 center, Vec3 half) { return glm::dot(center - from, axis) + glm::dot(half, glm::abs(axis)); };
    const float drawn = main.startSize.max * std::max(1.0f, overLifetime.endSize);
    const Vec3 shapeHalf = shape.kind == Shape::Kind::Box ? shape.boxSize * 0.5f : Vec3(shape.radius);
    const float emitterReach = glm::length(shapeHalf * transform().lossyScale()) + drawn;
    if (ahead(transform().position(), Vec3(emitterReach)) > 0) return false;
    if (particles.empty()) return true;
    // Only a system whose emitter is out of sight gets here, and a paused one keeps its box.
    if (!boundsKnown) {
        lowest = highest = StateOf(particles.front()).position;
        for (const Particle& p : particles) {
            const Vec3 at = StateOf(p).position;
            lowest = glm::min(lowest, at);
            highest = glm::max(highest, at);
        }
        boundsKnown = true;
    }
    Vec3 center = (lowest + highest) * 0.5f, half = (highest - lowest) * 0.5f;
    if (main.simulationSpace == Main::Space::Local) {
        const Mat4& toWorld = transform().localToWorld();
        center = Vec3(toWorld * Vec4(center, 1));
        const glm::mat3 turn(toWorld);
        half = glm::mat3(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2])) * half;
    }
    return ahead(center, half + drawn) <= 0;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    Vec3 position{0}, direction = kForward;
    switch (shape.kind) {
        case Shape::Kind::Cone: {
            // Particles near the rim of the base lean out the most, as from a nozzle.
            const float u = std::sqrt(random.Value()), phi = random.Range(0.0f, kTau);
            const float tilt = glm::radians(shape.angle) * u;
            position = Vec3(std::cos(phi), std::sin(phi), 0) * (shape.radius * u);
            direction = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
            break;
        }
        case Shape::Kind::Sphere: {
            const float z = random.Range(-1.0f, 1.0f), phi = random.Range(0.0f, kTau);
            const float r = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {r * std::cos(phi), r * std::sin(phi), z};
            position = direction * (shape.radius * std::cbrt(random.Value()));
            break;
        }
        case Shape::Kind::Box:
            position = (Vec3(random.Value(), random.Value(), random.Value()) - 0.5f) * shape.boxSize;
            break;
    }
    Particle p;
    const float speed = random.Range(main.startSpeed.min, main.startSpeed.max);
    if (main.simulationSpace == Main::Space::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.lifetime = std::max(random.Range(main.startLifetime.min, main.startLifetime.max), 1e-3f);
    p.size = random.Range(main.startSize.min, main.startSize.max);
    p.rotation = random.Range(main.startRotation.min, main.startRotation.max);
    p.angularVelocity = random.Range(main.angularVelocity.min, main.angularVelocity.max);
    p.born = clock;
    p.color = main.startColorChoices.empty()
                  ? main.startColor
                  : main.startColorChoices[static_cast<std::size_t>(
                        random.Range(0, static_cast<int>(main.startColorChoices.size())))];
    nextDeath = particles.empty() ? p.born + p.lifetime : std::min(nextDeath, p.born + p.lifetime);
    particles.push_back(p);
    boundsKnown = false;
}

ParticleSystem::State ParticleSystem::StateOf(const Particle& p) const {
    State s;
    s.age = AgeOf(p);
    s.rotation = RotationAt(p, s.age);
    const float t = s.age;
    const Vec3 gravity{0, -kGravity * main.gravityModifier, 0};
    if (main.drag <= 0) {
        s.velocity = p.velocity + gravity * t;
        s.position = p.position + (p.velocity + gravity * (0.5f * t)) * t;
        return s;
    }
    // Drag pulls the velocity toward the speed at which it cancels gravity, exponentially.
    const float k = main.drag;
    const float fade = std::exp(-k * t);
    const Vec3 terminal = gravity / k;
    s.velocity = terminal + (p.velocity - terminal) * fade;
    s.position = p.position + terminal * t + (p.velocity - terminal) * ((1 - fade) / k);
    return s;
}

// Order does not matter: the renderer sorts by distance anyway.
void ParticleSystem::BuryTheDead() {
    nextDeath = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < particles.size();) {
        const double dies = particles[i].born + particles[i].lifetime;
        if (clock >= dies) {
            particles[i] = particles.back();
            particles.pop_back();
            continue;
        }
        nextDeath = std::min(nextDeath, dies);
        ++i;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    clock += dt;
    if (!particles.empty() && clock >= nextDeath) BuryTheDead();
    boundsKnown = false;
    if (emitting) {
        if (burstsFired.size() != emission.bursts.size()) burstsFired.assign(emission.bursts.size(), 0);
        const float duration = std::max(main.duration, 1e-3f);
        cycleTime += dt;
        auto fireBursts = [&] {
            for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
                const Burst& burst = emission.bursts[b];
                while (burstsFired[b] < burst.cycles &&
                       burst.time + static_cast<float>(burstsFired[b]) * burst.interval <= cycleTime) {
                    Emit(burst.count);
                    ++burstsFired[b];
                }
            }
        };
        if (emission.enabled) fireBursts();
        if (emission.enabled) {
            emitDebt += std::max(0.0f, emission.rateOverTime * emission.rateOverTimeMultiplier) * dt;
            const int n = static_cast<int>(emitDebt);
            emitDebt -= static_cast<float>(n);
            Emit(n);
        }
        while (cycleTime >= duration && emitting) {
            if (main.looping) {
                cycleTime -= duration;
                std::fill(burstsFired.begin(), burstsFired.end(), 0);
                if (emission.enabled) fireBursts();
            } else {
                emitting = false;
            }
        }
    }
    if (!emitting && particles.empty()) playing = false;
}

void ParticleSystem::Collect(RenderList& list) {
    if (!particles.empty()) list.particles.push_back(this);
}

}  // namespace engine
