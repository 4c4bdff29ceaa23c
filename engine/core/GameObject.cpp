#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    for (auto& c : components_) scene_->Unregister(c.get());
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    scene_->Register(component.get());
    components_.push_back(std::move(component));
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

GameObject* GameObject::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->gameObject() : nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    transform_.SetParent(newParent ? &newParent->transform() : nullptr, worldPositionStays);
    RefreshActiveInHierarchy();
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (Transform* child : transform_.children())
        if (child->gameObject().name() == childName) return &child->gameObject();
    return nullptr;
}

// Parents first, then children, so a component told it runs can rely on its ancestors'
// state; components of one object are told in the order they were added.
void GameObject::RefreshActiveInHierarchy() {
    const GameObject* p = parent();
    const bool now = activeSelf_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->NotifyRunning();
    // A hook may re-parent children; walk a copy.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

}  // namespace engine
