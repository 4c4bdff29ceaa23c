// The engine core's hot paths, each alone: a world matrix at the end of a deep hierarchy whose
// root moves (a tower of boxes on a truck), one frame's advance of 200 running tweens, one
// frame's resumption of 100 waiting routines, and an object taken from its pool and returned.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// The root moves, so every transform below it is stale and the leaf's matrix is worked out
// down the whole chain again.
void TransformWorldMatrixDeepHierarchy(benchmark::State& state) {
    Scene scene;
    const auto depth = static_cast<int>(state.range(0));
    GameObject* parent = &scene.CreateObject("root");
    GameObject& root = *parent;
    for (int i = 0; i < depth; ++i) {
        GameObject& child = scene.CreateObject("link", parent);
        child.transform().SetLocalPosition({0, 1.2f, 0});
        child.transform().SetLocalEulerAngles({0, 0, 0.5f});
        parent = &child;
    }
    const Transform& leaf = parent->transform();
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        root.transform().SetLocalPosition({x, 0, 0});
        benchmark::DoNotOptimize(leaf.localToWorld());
    }
    state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(TransformWorldMatrixDeepHierarchy)->Arg(8)->Arg(64);

// Long tweens, so every frame advances all of them and none ends or is dropped.
void TweenUpdate(benchmark::State& state) {
    Scene scene;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& o = scene.CreateObject("tweened");
        if (i % 2 == 0)
            scene.tweens.LocalPosition(&o, {0, 1, 0}, 1e6f).SetEase(Ease::OutBack);
        else
            scene.tweens.Value(&o, 0, 1, 1e6f).OnUpdate([&o](float v) { o.transform().SetLocalScale(Vec3(v)); });
    }
    for (auto _ : state) scene.tweens.Update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(TweenUpdate)->Arg(200);

class Ticker final : public Component {
public:
    Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    long ticks = 0;
};

// Each frame every routine's wait is over: all are resumed once and wait again.
void RoutineResume(benchmark::State& state) {
    Scene scene;
    const auto count = static_cast<int>(state.range(0));
    std::vector<Ticker*> tickers;
    for (int i = 0; i < count; ++i) tickers.push_back(&scene.CreateObject("ticker").AddComponent<Ticker>());
    for (Ticker* t : tickers) t->StartRoutine(t->EveryFrame());
    std::uint64_t frame = 0;
    for (auto _ : state) {
        scene.routines.SetClock(0, ++frame);
        scene.routines.Update();
    }
    benchmark::DoNotOptimize(tickers.front()->ticks);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(RoutineResume)->Arg(100);

// A pooled object of a few children and components, taken (activated) and given back
// (deactivated): what the level builder does for every box it lays.
class Marker final : public Component {};

void PoolTakeAndReturn(benchmark::State& state) {
    Scene scene;
    scene.pool.RegisterTemplate("Box", [](Scene& s) -> GameObject& {
        GameObject& box = s.CreateObject("box");
        box.AddComponent<Marker>();
        for (int i = 0; i < 3; ++i) s.CreateObject("part", &box).AddComponent<Marker>();
        return box;
    });
    scene.pool.CreatePool("Box", 8);
    for (auto _ : state) {
        GameObject* box = scene.pool.Take("Box");
        box->transform().SetPosition({0, 0.25f, 50});
        scene.pool.Return(*box);
    }
}
BENCHMARK(PoolTakeAndReturn);

}  // namespace

BENCHMARK_MAIN();
