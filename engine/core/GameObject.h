// A scene object: a name, an active flag, a transform in the hierarchy and the components it
// owns. Objects belong to their scene; the game takes and returns them through pools.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FastCast.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active: only then do its components' hooks run.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Re-parents the object (and so its transform); activation follows the new parent.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    GameObject* parent() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), Component::HooksOf<T>());
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = FastCast<T>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    }

    // The same walk without a list, for code that runs while playing and must not allocate;
    // f must leave the hierarchy as it is.
    template <class T, class F>
    void ForEachComponentInChildren(F&& f, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = FastCast<T>(c.get())) f(*t);
        for (Transform* child : transform_.children())
            child->gameObject().ForEachComponentInChildren<T>(f, includeInactive);
    }

    // A direct child by name, or nullptr.
    GameObject* FindChild(std::string_view childName) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Which pool the object was made for (-1: none); kept by ObjectPool.
    int poolIndex = -1;

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component, std::uint8_t hooks);
    void RefreshActiveInHierarchy();

    Scene* scene_;
    std::string name_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
