// Shows the symbol of an object's game colour on decals laid over its faces, while the player's
// "Colour symbols" setting is on (GameSettings::colorSymbols). It follows the owner's colour
// field, so whatever repaints the owner (a gate, the tower, the pool) needs to know nothing of it;
// the decals change at the next frame, before anything is drawn. The scene's ColorSymbolMarks
// brings every running mark up to date once a frame: with the setting off and every decal
// hidden, that is one test for all of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Mesh;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace game {

struct GameColor;

class ColorSymbolMark final : public engine::Component {
public:
    // The owner's colour field; it must outlive this mark (it lives on the same object).
    void Follow(GameColor* const* colorField) { source = colorField; }
    // The way a decal faces: Back toward -z (the back of a thing, as the camera sees it), Up
    // toward +y (its top).
    enum class Facing : std::uint8_t { Back = 0, Up = 1 };
    // A square decal child of side `size` at `localPosition` of this object, unlit, casting no
    // shadow, hidden until shown. Every decal is the same unit quad, turned and scaled, so the
    // decals of every mark are one draw.
    engine::MeshRenderer& AddDecal(Facing facing, float size, engine::Vec3 localPosition);

    const std::vector<engine::MeshRenderer*>& Decals() const { return decals; }
    // Whether the decals show now: the setting is on and the owner has a colour.
    bool Shown() const;

    ~ColorSymbolMark() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // Every running mark of `scene` up to date; returns at once while the setting is off and no
    // running mark shows a symbol.
    static void RefreshAll(const engine::Scene& scene);

private:
    void Refresh();
    void Leave();
    void CountShown(const GameColor* was, const GameColor* now);

    // The running marks, and how many of them show a symbol.
    static std::vector<ColorSymbolMark*> running;
    static int shownCount;
    bool isRunning = false;

    GameColor* const* source = nullptr;
    std::vector<engine::MeshRenderer*> decals;
    const GameColor* appliedColor = nullptr;  // what the decals show: the colour, or none when hidden
    bool decalsApplied = false;
};

}  // namespace game
