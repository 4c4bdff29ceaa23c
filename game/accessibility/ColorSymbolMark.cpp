#include "game/accessibility/ColorSymbolMark.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/flow/GameSettings.h"
#include "game/level/GameColor.h"

namespace game {

namespace {

bool SettingOn() { return GameSettings::instance && GameSettings::instance->colorSymbols; }

}  // namespace

void ColorSymbolMark::AddDecal(Facing facing, float size, engine::Vec3 localPosition) {
    assert(placeCount < kMaxDecals);
    const DecalPlace& place = places[placeCount++] = {facing, size, localPosition};
    // Once a mark has decals it makes every later one at once, whatever the setting says now.
    if (SettingOn() || madeCount > 0) {
        MakeDecal(place);
    } else if (placeCount == 1) {
        planning.push_back(this);
    }
}

void ColorSymbolMark::MakeDecal(const DecalPlace& place) {
    // A quad faces -z; a quarter turn about x makes it face +y with the same texture layout as a
    // plane (u along x, v along z).
    static const std::shared_ptr<engine::Mesh> unitQuad = engine::MeshShapes::Quad(1, 1);
    engine::GameObject& child = scene().CreateObject("ColorSymbol", &gameObject());
    engine::Transform& t = child.transform();
    t.SetLocalPosition(place.localPosition);
    if (place.facing == Facing::Up) t.SetLocalRotation(engine::AngleAxis(90, engine::Vec3(1, 0, 0)));
    t.SetLocalScale({place.size, place.size, 1});
    auto& decal = child.AddComponent<engine::MeshRenderer>(unitQuad, nullptr);
    decal.castShadows = false;
    decal.receiveShadows = false;
    decal.SetEnabled(false);
    decals[madeCount++] = &decal;
    decalsApplied = false;
}

void ColorSymbolMark::MakePlannedDecals() {
    while (madeCount < placeCount) MakeDecal(places[madeCount]);
}

std::vector<ColorSymbolMark*> ColorSymbolMark::running;
std::size_t ColorSymbolMark::madeMarks = 0;
int ColorSymbolMark::shownCount = 0;
std::vector<ColorSymbolMark*> ColorSymbolMark::planning;

ColorSymbolMark::ColorSymbolMark() {
    if (++madeMarks > running.capacity()) running.reserve(std::max(madeMarks, 2 * running.capacity()));
}

ColorSymbolMark::~ColorSymbolMark() {
    Leave();
    const auto planned = std::find(planning.begin(), planning.end(), this);
    if (planned != planning.end()) planning.erase(planned);
}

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
    const bool settingOn = SettingOn();
    if (!settingOn && shownCount == 0) return;
    // The frame the setting first comes on makes the decals of every mark, in play or not, so
    // taking one from its pool later makes nothing.
    if (settingOn && !planning.empty()) {
        const auto ofScene = std::stable_partition(planning.begin(), planning.end(),
                                                   [&scene](const ColorSymbolMark* m) { return &m->scene() != &scene; });
        for (auto it = ofScene; it != planning.end(); ++it) (*it)->MakePlannedDecals();
        planning.erase(ofScene, planning.end());
    }
    for (ColorSymbolMark* mark : running)
        if (&mark->scene() == &scene) mark->Refresh();
}

bool ColorSymbolMark::Shown() const { return SettingOn() && source && *source; }

// The decals are set again only when what they show changed.
void ColorSymbolMark::Refresh() {
    if (!SettingOn() && decalsApplied && !appliedColor) return;
    const bool shown = Shown();
    const GameColor* showing = shown ? *source : nullptr;
    if (decalsApplied && showing == appliedColor) return;
    for (engine::MeshRenderer* decal : Decals()) {
        if (shown) decal->sharedMaterial = (*source)->symbolMaterial;
        if (decal->enabled() != shown) decal->SetEnabled(shown);
    }
    if (isRunning) CountShown(appliedColor, showing);
    appliedColor = showing;
    decalsApplied = true;
}

}  // namespace game
