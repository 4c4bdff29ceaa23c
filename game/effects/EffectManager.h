// The colour of the world around the road: the sky and the sea fade to the truck's colour, the
// speed arrows' texture scrolls with game time, the last multiplier zone reached blinks after a
// won level, and the zones' shared colour is reset for every new finish area. It also holds the
// confetti of a new record and the fog sprites.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Material;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class FogSprite;
struct GameColor;

class EffectManager final : public engine::Component {
public:
    static EffectManager* instance;

    // Seconds of the sky-and-sea fade and of the fog fade.
    static constexpr float kEnvironmentFadeTime = 0.2f;
    static constexpr float kFogFadeTime = 2;
    // The zone blink: white flashes of kBlinkHalfPeriod seconds with as long of zone colour
    // between, kBlinkCount times.
    static constexpr float kBlinkHalfPeriod = 0.1f;
    static constexpr int kBlinkCount = 10;

    // Played by the in-game display on a new record, stopped and hidden on each menu switch.
    engine::ParticleSystem* confetti = nullptr;
    // Recoloured by SetFogColor; at least one when it is called.
    std::vector<FogSprite*> fogSprites;
    // The fog colour built channel by channel during a fog fade, and where the last one started.
    engine::Color tmpColor;
    engine::Color currColor;
    engine::SpriteRenderer* skySprite = nullptr;
    std::shared_ptr<engine::Material> oceanMaterial;
    // Its "_BaseMap" offset scrolls one texture repeat per second of game time.
    std::shared_ptr<engine::Material> speedArrowMaterial;
    // The last captured zone is switched to this one while it blinks.
    std::shared_ptr<engine::Material> multiplierZoneBlinkingMaterial;
    // Shared by every multiplier zone; the finish area recolours it on each capture.
    std::shared_ptr<engine::Material> multiplierZoneMaterial;
    engine::Color defaultMultiplierZoneColor;
    std::shared_ptr<engine::Material> roadMaterial;
    engine::RoutineHandle blinkingRoutine;

    // Sky and sea fade to the colour's red, green and blue with alpha 1 over 0.2 s, starting
    // from the colour they show now (a fade still running is replaced).
    void SetEnvironmentColor(const GameColor& gameColor);
    // Restarts the blink of the level's last captured zone (nothing without one).
    void AnimateBlinkingMultiplierZone();
    // The shared zone material back to defaultMultiplierZoneColor.
    void SetDefaultMultiplierZoneColor();
    // Every fog sprite fades to the colour's red, green and blue over 2 s, keeping its own alpha.
    void SetFogColor(engine::Color newColor);

    // Scrolls the speed arrows.
    void FrameUpdate() override;

private:
    engine::Routine _AnimatingBlinkingMultiplierZone();
};

}  // namespace game
