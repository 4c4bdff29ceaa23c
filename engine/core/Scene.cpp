#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene() : pool(*this) {}

Scene::~Scene() {
    // Children first would be tidier, but every object goes: drop components before objects so
    // no component outlives the objects its fields point to.
    for (auto& o : objects) o->components_.clear();
    objects.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects.back();
    if (parent) o.SetParent(parent, false);
    return o;
}

void Scene::Destroy(GameObject& object) {
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) Destroy(child->gameObject());
    tweens.Cancel(&object);
    object.transform().SetParent(nullptr, false);
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == &object; });
    if (it != objects.end()) objects.erase(it);
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects)
        if (o->name() == name) return o.get();
    return nullptr;
}

void Scene::Register(Component* c, std::uint8_t hooks) {
    const bool running = c->isActiveAndEnabled();
    c->sceneSlot = static_cast<std::uint32_t>(components.size());
    components.push_back(c);
    marks.push_back(static_cast<std::uint8_t>((running ? kRunningMark : 0) | (hooks << kHookShift)));
    if (running) QueueBegin(c);
}

void Scene::QueueBegin(Component* c) {
    if (c->beginQueued) return;
    c->beginQueued = true;
    dueBegin.push_back(c);
}

void Scene::FollowMarks(Component* c, std::uint8_t before, std::uint8_t after) {
    for (HookList* list : {&stepping, &updating}) {
        const bool was = (before & list->wanted) == list->wanted, is = (after & list->wanted) == list->wanted;
        if (was == is) continue;
        std::vector<Component*>& m = list->members;
        auto at = std::lower_bound(m.begin(), m.end(), c->sceneSlot,
                                         [](const Component* x, std::uint32_t slot) { return x->sceneSlot < slot; });
        if (is) {
            // Room for every component of the scene at once, so the list grows only when the
            // scene does, never as pooled objects come and go.
            if (m.size() == m.capacity()) {
                const auto index = at - m.begin();
                m.reserve(components.size());
                at = m.begin() + index;
            }
            m.insert(at, c);
            ++list->changes;
        } else if (at != m.end() && *at == c) {
            m.erase(at);
            ++list->changes;
        }
    }
}

void Scene::Unregister(Component* c) {
    if (c->sceneSlot < components.size() && components[c->sceneSlot] == c) {
        FollowMarks(c, marks[c->sceneSlot], 0);
        components[c->sceneSlot] = nullptr;
        marks[c->sceneSlot] = 0;
        hasNullComponents = true;
    }
    if (c->beginQueued) {
        c->beginQueued = false;
        dueBegin.erase(std::remove(dueBegin.begin(), dueBegin.end(), c), dueBegin.end());
        std::replace(beginning.begin(), beginning.end(), c, static_cast<Component*>(nullptr));
    }
}

void Scene::MarkRunning(const Component& c, bool running) {
    if (c.sceneSlot < components.size() && components[c.sceneSlot] == &c) {
        std::uint8_t& m = marks[c.sceneSlot];
        const std::uint8_t before = m;
        m = static_cast<std::uint8_t>(running ? m | kRunningMark : m & ~kRunningMark);
        FollowMarks(components[c.sceneSlot], before, m);
        if (running && !c.begun) QueueBegin(components[c.sceneSlot]);
    }
}

// Only components that may start now are looked at: those registered running or switched on
// since the last pass, so the pooled objects not yet taken cost nothing.
void Scene::BeginNewComponents() {
    if (hasNullComponents) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (!components[i]) continue;
            components[kept] = components[i];
            marks[kept] = marks[i];
            components[kept]->sceneSlot = static_cast<std::uint32_t>(kept);
            ++kept;
        }
        components.resize(kept);
        marks.resize(kept);
        hasNullComponents = false;
    }
    if (dueBegin.empty()) return;
    const auto bySlot = [](const Component* a, const Component* b) { return a->sceneSlot < b->sceneSlot; };
    beginning.swap(dueBegin);
    std::sort(beginning.begin(), beginning.end(), bySlot);
    // Starts go in creation order. A Begin may add components (the first canvas adds the UI
    // input) or switch others on: those after the one just begun join this same pass, those
    // before it are passed already and wait for the next frame.
    for (std::size_t i = 0; i < beginning.size(); ++i) {
        Component* c = beginning[i];
        if (!c) continue;
        c->beginQueued = false;
        if (c->begun || !c->isActiveAndEnabled()) continue;
        if (!c->toldRunning) {
            c->toldRunning = true;
            c->OnActivated();
        }
        c->begun = true;
        const std::uint32_t slot = c->sceneSlot;
        const std::uint8_t before = marks[slot];
        marks[slot] |= kBegunMark;
        FollowMarks(c, before, marks[slot]);
        c->Begin();
        if (dueBegin.empty()) continue;
        const auto later = std::partition(dueBegin.begin(), dueBegin.end(),
                                          [slot](const Component* d) { return d->sceneSlot < slot; });
        if (later == dueBegin.end()) continue;
        const auto from = static_cast<std::ptrdiff_t>(i + 1);
        beginning.insert(beginning.end(), later, dueBegin.end());
        dueBegin.erase(later, dueBegin.end());
        std::sort(beginning.begin() + from, beginning.end(), bySlot);
    }
    beginning.clear();
}

void Scene::FixedStep() {
    time.inFixedStep = true;
    auto step = [](Component& c) { c.PhysicsStep(); };
    ForEachIn(stepping, step);
    if (physics) physics->Step(time.fixedDeltaTime);
    time.inFixedStep = false;
    ++time.fixedStepCount;
}

void Scene::Frame(float unscaledDeltaTime) {
    const float dt = std::clamp(unscaledDeltaTime, 0.0f, time.maximumDeltaTime);
    ++time.frameCount;
    time.unscaledDeltaTime = dt;
    time.unscaledTime += dt;
    time.deltaTime = dt * time.timeScale;
    time.time += time.deltaTime;
    routines.SetClock(time.time, time.frameCount);

    BeginNewComponents();

    // The accumulator runs on scaled time: at time scale 0.1 a step is due every 0.2 s of real time.
    accumulator += time.deltaTime;
    const double step = time.fixedDeltaTime;
    std::uint32_t due = 0;
    for (double left = accumulator; step > 0 && left + 1e-9 >= step; left -= step) ++due;
    for (; due > 0; --due) {
        accumulator -= step;
        time.fixedTime += step;
        time.fixedStepsLeftInFrame = due;
        FixedStep();
    }
    time.fixedStepsLeftInFrame = 0;
    auto update = [](Component& c) { c.FrameUpdate(); };
    ForEachIn(updating, update);
    routines.Update();
    tweens.Update(time.deltaTime);
}

void Scene::Quit() {
    if (quit_) return;
    quit_ = true;
    ForEachRunning([](Component& c) { c.OnQuit(); });
}

void Scene::GoToBackground() {
    ForEachRunning([](Component& c) { c.OnBackground(); });
}

}  // namespace engine
