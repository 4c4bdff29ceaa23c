// Shows the symbol of an object's game colour on decals laid over its faces, while the player's
// "Colour symbols" setting is on (GameSettings::colorSymbols). It follows the owner's colour
// field, so whatever repaints the owner (a gate, the tower, the pool) needs to know nothing of it;
// the decals change at the next frame, before anything is drawn. The scene's ColorSymbolMarks
// brings every running mark up to date once a frame: with the setting off and every decal
// hidden, that is one test for all of them.
//
// Most players never turn the setting on, so the decals are only planned until they first do:
// then every mark of the scene, pooled or in play, makes its decals at once, and keeps them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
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
    static constexpr std::size_t kMaxDecals = 2;
    // Plans a square decal child of side `size` at `localPosition` of this object, unlit, casting
    // no shadow, hidden until shown; it is made at once while the setting is on, else when it
    // first is. Every decal is the same unit quad, turned and scaled, so the decals of every
    // mark are one draw. At most kMaxDecals a mark.
    void AddDecal(Facing facing, float size, engine::Vec3 localPosition);

    // The decals made so far: none until the setting was first on.
    std::span<engine::MeshRenderer* const> Decals() const { return {decals.data(), madeCount}; }
    // Whether the decals show now: the setting is on and the owner has a colour.
    bool Shown() const;

    ColorSymbolMark();
    ~ColorSymbolMark() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // Every running mark of `scene` up to date, and once the setting is on, every mark of it
    // with its decals made; returns at once while the setting is off and no running mark shows
    // a symbol.
    static void RefreshAll(const engine::Scene& scene);

private:
    struct DecalPlace {
        Facing facing;
        float size;
        engine::Vec3 localPosition;
    };

    void MakeDecal(const DecalPlace& place);
    void MakePlannedDecals();
    void Refresh();
    void Leave();
    void CountShown(const GameColor* was, const GameColor* now);

    // The running marks, and how many of them show a symbol. The list keeps room for every mark
    // made, so a mark that starts running in play costs no heap call.
    static std::vector<ColorSymbolMark*> running;
    static std::size_t madeMarks;
    static int shownCount;
    // The marks with decals planned and not made, of every scene.
    static std::vector<ColorSymbolMark*> planning;
    bool isRunning = false;

    GameColor* const* source = nullptr;
    std::array<DecalPlace, kMaxDecals> places{};
    std::array<engine::MeshRenderer*, kMaxDecals> decals{};
    std::uint8_t placeCount = 0;
    std::uint8_t madeCount = 0;
    const GameColor* appliedColor = nullptr;  // what the decals show: the colour, or none when hidden
    bool decalsApplied = false;
};

}  // namespace game
