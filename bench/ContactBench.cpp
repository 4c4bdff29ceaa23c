// Contact dispatch: a row of wide triggers that sixty dynamic boxes, side by side and apart,
// keep entering. Most steps some pairs begin touching, and each begun pair is delivered to the
// components of both objects (OnTriggerContact): the step with listeners against the same step
// without them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

constexpr int kBoxes = 60;
constexpr int kZones = 46;
constexpr float kStep = 0.02f;

class Counter final : public Component {
public:
    void OnTriggerContact(Collider&) override { ++contacts; }
    long contacts = 0;
};

struct Crowd {
    Scene scene;
    PhysicsWorld world{scene};
    std::vector<RigidBody*> boxes;
    std::vector<Counter*> counters;

    explicit Crowd(bool listening) {
        for (int i = 0; i < kZones; ++i) {
            GameObject& zone = scene.CreateObject("zone");
            zone.transform().SetPosition({0, 0, 3.5f * static_cast<float>(i)});
            auto& collider = zone.AddComponent<BoxCollider>();
            collider.SetSize({80, 4, 3});
            collider.SetTrigger(true);
            if (listening) counters.push_back(&zone.AddComponent<Counter>());
        }
        for (int i = 0; i < kBoxes; ++i) {
            GameObject& box = scene.CreateObject("box");
            auto& body = box.AddComponent<RigidBody>();
            body.SetUseGravity(false);
            box.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
            if (listening) counters.push_back(&box.AddComponent<Counter>());
            boxes.push_back(&body);
        }
        scene.Frame(0);  // components join the world
        Launch();
    }

    // Along the row of zones at different speeds, a unit apart so no two boxes touch, and slow
    // enough that no box needs a swept (continuous) test: the step is about contacts.
    void Launch() {
        for (int i = 0; i < kBoxes; ++i) {
            boxes[i]->transform().SetPosition({static_cast<float>(i) - 30, 0, -2});
            boxes[i]->SetVelocity({0, 0, 8 + 0.4f * static_cast<float>(i % 10)});
        }
    }
};

void Run(benchmark::State& state, bool listening) {
    Crowd crowd(listening);
    int steps = 0;
    for (auto _ : state) {
        crowd.world.Step(kStep);
        if (++steps == 400) {
            state.PauseTiming();
            crowd.Launch();
            steps = 0;
            state.ResumeTiming();
        }
    }
    long delivered = 0;
    for (const Counter* c : crowd.counters) delivered += c->contacts;
    state.counters["contactsPerStep"] = benchmark::Counter(static_cast<double>(delivered) / static_cast<double>(state.iterations()));
}

void StepWithContactListeners(benchmark::State& state) { Run(state, true); }
void StepWithoutListeners(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(StepWithContactListeners)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepWithoutListeners)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
