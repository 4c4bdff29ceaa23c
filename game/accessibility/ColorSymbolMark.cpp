#include "game/accessibility/ColorSymbolMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameSettings.h"
#include "game/level/GameColor.h"

namespace game {

engine::MeshRenderer& ColorSymbolMark::AddDecal(std::shared_ptr<engine::Mesh> mesh, engine::Vec3 localPosition) {
    engine::GameObject& child = scene().CreateObject("ColorSymbol", &gameObject());
    child.transform().SetLocalPosition(localPosition);
    auto& decal = child.AddComponent<engine::MeshRenderer>(std::move(mesh), nullptr);
    decal.castShadows = false;
    decal.receiveShadows = false;
    decal.SetEnabled(false);
    decals.push_back(&decal);
    return decal;
}

bool ColorSymbolMark::Shown() const {
    return GameSettings::instance && GameSettings::instance->colorSymbols && source && *source;
}

void ColorSymbolMark::Refresh() {
    const bool shown = Shown();
    for (engine::MeshRenderer* decal : decals) {
        if (shown) decal->sharedMaterial = (*source)->symbolMaterial;
        if (decal->enabled() != shown) decal->SetEnabled(shown);
    }
}

}  // namespace game
