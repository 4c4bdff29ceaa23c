#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    for (auto& c : components_) scene_->Unregister(c.get());
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks) {
    component->owner = this;
    component->ownerTransform = &transform_;
    component->ownerScene = scene_;
    scene_->Register(component.get(), hooks);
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
    // A hook may re-parent children, so the walk goes over a copy. The copies stack up on one
    // list of the scene (by index: deeper calls may grow it), so taking a pooled object from
    // its pool allocates nothing once the list has reached its working size.
    std::vector<Transform*>& copies = scene_->activationWalk;
    const std::size_t first = copies.size();
    copies.insert(copies.end(), transform_.children().begin(), transform_.children().end());
    const std::size_t end = copies.size();
    for (std::size_t i = first; i < end; ++i) copies[i]->gameObject().RefreshActiveInHierarchy();
    copies.resize(first);
}

}  // namespace engine
