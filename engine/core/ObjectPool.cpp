/*
 * Builds instances through registered factories and hands them out from a stack of available ones
 * in each pool. An instance carries its pool's index, so Return needs no name, and it waits under
 * that pool's inactive root. Taking detaches it while still inactive, and the header's Take
 * activates it once prepared. Pools are only ever appended, which keeps the stored indices valid.
 */
#include "engine/core/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

int ObjectPool::Find(std::string_view name) const {
    for (std::size_t i = 0; i < pools.size(); ++i)
        if (pools[i].name == name) return static_cast<int>(i);
    return -1;
}

void ObjectPool::RegisterTemplate(std::string name, Factory factory) {
    const int index = Find(name);
    if (index >= 0) {
        // Instances already made stay in the pool; only later ones come from the new factory.
        pools[index].factory = std::move(factory);
        return;
    }
    Pool& p = pools.emplace_back();
    p.name = std::move(name);
    p.factory = std::move(factory);
}

GameObject& ObjectPool::Make(Pool& p, int index) {
    if (!p.root) {
        p.root = &scene.CreateObject("Pool " + p.name);
        p.root->SetActive(false);
    }
    GameObject& o = p.factory(scene);
    o.poolIndex = index;
    // Its own flag must be off as well: the inactive root would hide it, but TakeInactive detaches
    // it, and it would then become active before it is prepared.
    o.SetActive(false);
    o.SetParent(p.root, false);
    if (PhysicsSimulation* physics = scene.physicsSimulation()) physics->Prepare(o);
    // The object was just deactivated, so without this the walk would stop at once and no
    // component would be told.
    constexpr bool kInactiveToo = true;
    o.ForEachComponentInChildren<Component>([](Component& c) { c.OnPooled(); }, kInactiveToo);
    ++p.total;
    return o;
}

void ObjectPool::CreatePool(std::string_view name, int size) {
    const int index = Find(name);
    if (index < 0) {
        Log::Errorf("Object pool: no template named \"{}\".", name);
        return;
    }
    Pool& p = pools[index];
    // A negative size counts as 0 here: cast straight to size_t it would become a huge request.
    p.available.reserve(p.available.size() + static_cast<std::size_t>(std::max(size, 0)));
    for (int i = 0; i < size; ++i) p.available.push_back(&Make(p, index));
}

GameObject* ObjectPool::Take(std::string_view name) {
    return Take(name, [](GameObject&) {});
}

GameObject* ObjectPool::TakeInactive(std::string_view name) {
    const int index = Find(name);
    if (index < 0) {
        Log::Errorf("Object pool: no pool named \"{}\".", name);
        return nullptr;
    }
    Pool& p = pools[index];
    GameObject* o;
    if (p.available.empty()) {
        o = &Make(p, index);
        // Once per stretch of use (a level, for the game): a long level would otherwise log
        // every one of the thousands of instances it adds.
        if (!p.emptyReported)
            Log::Infof("Object pool \"{}\" ran empty: made a new instance ({} in all).", p.name, p.total);
        p.emptyReported = true;
    } else {
        o = p.available.back();
        p.available.pop_back();
    }
    // Out of the inactive holder first, so activation in the hierarchy happens exactly once.
    o->SetParent(nullptr, false);
    return o;
}

void ObjectPool::Return(GameObject& object) {
    if (object.poolIndex < 0 || object.poolIndex >= static_cast<int>(pools.size())) return;
    Pool& p = pools[object.poolIndex];
    object.SetActive(false);
    // Pushing it a second time would let two callers take the same instance.
    if (object.parent() == p.root) return;  // already returned
    object.SetParent(p.root, false);
    p.available.push_back(&object);
    // With a total of 3 and 2 available before this push, 3 equals 3 and the next shortage is
    // logged again.
    if (static_cast<int>(p.available.size()) == p.total) p.emptyReported = false;
}

int ObjectPool::AvailableCount(std::string_view name) const {
    const int index = Find(name);
    return index < 0 ? 0 : static_cast<int>(pools[index].available.size());
}

int ObjectPool::TotalCount(std::string_view name) const {
    const int index = Find(name);
    return index < 0 ? 0 : pools[index].total;
}

std::vector<std::string> ObjectPool::Names() const {
    std::vector<std::string> names;
    for (const Pool& p : pools) names.push_back(p.name);
    return names;
}

}  // namespace engine
