// Named pools of pre-made scene objects built by registered template factories. Taking hands
// out an inactive instance and activates it; returning deactivates it. An empty pool makes a
// new instance because callers never check for a missing one, and says so in one log line with
// its new size, once until every instance is back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class ObjectPool {
public:
    // Builds one inactive-or-active instance of a template; the pool deactivates and parents it.
    using Factory = std::function<GameObject&(Scene&)>;

    explicit ObjectPool(Scene& scene) : scene(scene) {}

    void RegisterTemplate(std::string name, Factory factory);
    // Makes `size` instances up front; calling it again for the same name adds to the pool.
    void CreatePool(std::string_view name, int size);

    // The instance, activated; nullptr (and one log line) for an unknown name.
    GameObject* Take(std::string_view name);
    template <class T>
    T* Take(std::string_view name);
    // The same, readied by prepare(instance) while still out of play: its components then come
    // into play once, in the place and state it is given (a body joins the physics world where
    // it stands, as what it is), rather than as they were left and then changed.
    template <class Prepare>
    GameObject* Take(std::string_view name, Prepare&& prepare);
    // The same for the instance's component T, readied by prepare(component); nullptr (and not
    // prepared) when the instance has none.
    template <class T, class Prepare>
    T* Take(std::string_view name, Prepare&& prepare);
    // Deactivates the instance and makes it available again; objects of no pool are left alone.
    void Return(GameObject& object);

    bool HasPool(std::string_view name) const { return Find(name) >= 0; }
    int AvailableCount(std::string_view name) const;
    int TotalCount(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    struct Pool {
        std::string name;
        Factory factory;
        std::vector<GameObject*> available;
        int total = 0;
        GameObject* root = nullptr;  // inactive holder that keeps pooled objects out of sight
        bool emptyReported = false;  // since every instance was last back in the pool
    };

    int Find(std::string_view name) const;
    GameObject& Make(Pool& pool, int index);
    // An instance out of its holder and not yet active; nullptr for an unknown name.
    GameObject* TakeInactive(std::string_view name);

    Scene& scene;
    std::vector<Pool> pools;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class Prepare>
engine::GameObject* engine::ObjectPool::Take(std::string_view name, Prepare&& prepare) {
    GameObject* object = TakeInactive(name);
    if (!object) return nullptr;
    prepare(*object);
    object->SetActive(true);
    return object;
}

template <class T, class Prepare>
T* engine::ObjectPool::Take(std::string_view name, Prepare&& prepare) {
    T* component = nullptr;
    Take(name, [&](GameObject& object) {
        component = object.GetComponent<T>();
        if (component) prepare(*component);
    });
    return component;
}

template <class T>
T* engine::ObjectPool::Take(std::string_view name) {
    GameObject* object = Take(name);
    return object ? object->GetComponent<T>() : nullptr;
}
