#include "game/bot/BotPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/Bot.h"
#include "game/flow/GameManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UI.h"

namespace game {

BotPlayer::BotPlayer(engine::Scene& scene, Bot& bot) : scene(scene), bot(bot) {}

bool BotPlayer::ContinueShown() {
    return UI::inGameUI && UI::inGameUI->continueButton && UI::inGameUI->continueButton->activeInHierarchy();
}

void BotPlayer::BeforeFrame() {
    engine::Input& input = scene.input;
    if (tapDown) {
        input.ReleasePointer();
        tapDown = false;
        return;
    }
    if (tapAt) {
        input.PressPointer(*tapAt);
        tapAt.reset();
        tapDown = true;
        return;
    }
    // Until the first frame has run the start-up, the managers' class-wide slots are empty or
    // still name the objects of a game built and destroyed earlier in this process.
    if (scene.time.frameCount == 0) return;
    const GameManager* flow = GameManager::instance;
    if (!flow) return;

    const double now = scene.time.unscaledTime;
    // A tap that changed nothing is tried again after a while; one that worked moves the game
    // on to another state first.
    const auto dueForTap = [&](double since) {
        return now - since >= kMenuGlance && (lastTapTime < since || now - lastTapTime >= kRetryAfter);
    };
    using State = GameManager::ApplicationState;
    if (flow->state == State::Menu) {
        if (menuSince < 0) menuSince = now;
        if (const engine::GameObject* start = UI::mainMenu->gameObject().FindChild("StartArea"); start && dueForTap(menuSince))
            Tap(*start);
        return;
    }
    menuSince = -1;
    if ((flow->state == State::Victory || flow->state == State::Defeat) && ContinueShown()) {
        if (continueSince < 0) continueSince = now;
        if (dueForTap(continueSince)) Tap(*UI::inGameUI->continueButton);
        return;
    }
    continueSince = -1;
    bot.Drive(scene);
}

void BotPlayer::Tap(const engine::GameObject& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->PixelRect();
    const engine::Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    lastTapTime = scene.time.unscaledTime;
    engine::Input& input = scene.input;
    if (input.pointer.held) {
        input.ReleasePointer();
        tapAt = centre;
        return;
    }
    input.PressPointer(centre);
    tapDown = true;
}

}  // namespace game
