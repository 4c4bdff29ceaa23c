// Plays the game around a bot as a person would: once the main menu is up it taps the menu's
// start area, leaves the level to the bot, and once the end-of-level controls show it taps the
// continue control, which leads back to the main menu and the next level. All of it through the
// pointer input alone, before each frame (after input.BeginFrame, before scene.Frame).
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class Bot;

class BotPlayer {
public:
    // How long the main menu is looked at before the tap, seconds of real time, and how long
    // a tap that did not start the level is waited for before tapping again.
    static constexpr double kMenuGlance = 0.25;
    static constexpr double kRetryAfter = 1.0;

    BotPlayer(engine::Scene& scene, Bot& bot);

    void BeforeFrame();
    // The continue control of a finished level is on screen.
    static bool ContinueShown();

private:
    // A tap at the centre of an element: the press now (a finger still down comes up first),
    // the release at the next frame.
    void Tap(const engine::GameObject& element);

    engine::Scene& scene;
    Bot& bot;
    std::optional<engine::Vec2> tapAt;  // a tap waiting for the finger to come up
    bool tapDown = false;               // the tap's press is down; the next frame releases it
    double lastTapTime = -1;            // unscaled time of the last menu or continue tap
    double menuSince = -1;              // unscaled time the main menu came up, -1 while not up
    double continueSince = -1;          // unscaled time the continue control came up, -1 while not up
};

}  // namespace game
