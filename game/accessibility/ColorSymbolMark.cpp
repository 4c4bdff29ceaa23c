#include "game/accessibility/ColorSymbolMark.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/flow/GameSettings.h"
#include "game/level/GameColor.h"

namespace game {

engine::MeshRenderer& ColorSymbolMark::AddDecal(Facing facing, float size, engine::Vec3 localPosition) {
    // A quad faces -z; a quarter turn about x makes it face +y with the same texture layout as a
    // plane (u along x, v along z).
    static const std::shared_ptr<engine::Mesh> unitQuad = engine::MeshShapes::Quad(1, 1);
    engine::GameObject& child = scene().CreateObject("ColorSymbol", &gameObject());
    engine::Transform& t = child.transform();
    t.SetLocalPosition(localPosition);
    if (facing == Facing::Up) t.SetLocalRotation(engine::AngleAxis(90, engine::Vec3(1, 0, 0)));
    t.SetLocalScale({size, size, 1});
    auto& decal = child.AddComponent<engine::MeshRenderer>(unitQuad, nullptr);
    decal.castShadows = false;
    decal.receiveShadows = false;
    decal.SetEnabled(false);
    decals.push_back(&decal);
    decalsApplied = false;
    return decal;
}

std::vector<ColorSymbolMark*> ColorSymbolMark::running;
int ColorSymbolMark::shownCount = 0;

ColorSymbolMark::~ColorSymbolMark() { Leave(); }

void ColorSymbolMark::OnActivated() {
    if (!isRunning) {
        isRunning = true;
        running.push_back(this);
        CountShown(nullptr, appliedColor);
    }
    Refresh();
}

void ColorSymbolMark::OnDeactivated() { Leave(); }

void ColorSymbolMark::Leave() {
    if (!isRunning) return;
    isRunning = false;
    running.erase(std::find(running.begin(), running.end(), this));
    CountShown(appliedColor, nullptr);
}

void ColorSymbolMark::CountShown(const GameColor* was, const GameColor* now) {
    shownCount += (now != nullptr) - (was != nullptr);
}

void ColorSymbolMark::RefreshAll(const engine::Scene& scene) {
    const bool settingOn = GameSettings::instance && GameSettings::instance->colorSymbols;
    if (!settingOn && shownCount == 0) return;
    for (ColorSymbolMark* mark : running)
        if (&mark->scene() == &scene) mark->Refresh();
}

bool ColorSymbolMark::Shown() const {
    return GameSettings::instance && GameSettings::instance->colorSymbols && source && *source;
}

// The decals are set again only when what they show changed.
void ColorSymbolMark::Refresh() {
    const bool settingOn = GameSettings::instance && GameSettings::instance->colorSymbols;
    if (!settingOn && decalsApplied && !appliedColor) return;
    const bool shown = Shown();
    const GameColor* showing = shown ? *source : nullptr;
    if (decalsApplied && showing == appliedColor) return;
    for (engine::MeshRenderer* decal : decals) {
        if (shown) decal->sharedMaterial = (*source)->symbolMaterial;
        if (decal->enabled() != shown) decal->SetEnabled(shown);
    }
    if (isRunning) CountShown(appliedColor, showing);
    appliedColor = showing;
    decalsApplied = true;
}

}  // namespace game
