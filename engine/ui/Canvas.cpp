#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiInput.h"

namespace engine {

namespace {

// Every canvas alive, in creation order, so finding a scene's canvases costs a walk over a
// handful of entries instead of over every component of the scene each frame. The engine is
// single-threaded; each canvas takes itself out when it is destroyed.
std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool HasCanvasAbove(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

Canvas::Canvas() { AllCanvases().push_back(this); }

Canvas::~Canvas() {
    auto& all = AllCanvases();
    all.erase(std::find(all.begin(), all.end(), this));
}

float Canvas::ScaleFactor() const {
    const Display& display = scene().display;
    if (display.width <= 0 || display.height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    const float logWidth = std::log2(static_cast<float>(display.width) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(display.height) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

RectTransform::Layout Canvas::LayoutIn(const Layout& /*parent*/) const {
    const Display& display = scene().display;
    const float k = ScaleFactor();
    Layout layout;
    layout.rect = {0, 0, static_cast<float>(display.width) / k, static_cast<float>(display.height) / k};
    layout.scale = Vec2(k);
    return layout;
}

void Canvas::Begin() {
    if (!scene().FindComponent<UiInput>()) scene().CreateObject("UiInput").AddComponent<UiInput>();
}

void Canvas::CollectRoots(Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : AllCanvases())
        if (c->isActiveAndEnabled() && &c->scene() == &scene && !HasCanvasAbove(c->gameObject())) out.push_back(c);
    // An insertion sort: stable like std::stable_sort, without its buffer, on the few roots.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortOrder < out[j - 1]->sortOrder; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace engine
