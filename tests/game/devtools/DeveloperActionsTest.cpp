// The debug menu's developer-action buttons in the authored scene, pressed in the main menu
// with the first level laid out.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/level/Box.h"
#include "game/ui/SecretMenu.h"
#include "game/ui/UI.h"
#include "support/TestGame.h"

namespace {

using testing_support::TestGame;

// The action buttons of the debug menu by caption.
std::map<std::string, engine::Button*> ActionButtons() {
    std::map<std::string, engine::Button*> buttons;
    // Goes through the static secretMenu, so a TestGame must be alive, and the buttons returned
    // are good for as long as that game is.
    engine::GameObject& card = *game::UI::secretMenu->gameObject().FindChild("Card");
    for (engine::Transform* child : card.transform().children()) {
        engine::GameObject& object = child->gameObject();
        if (object.name() != "Action") continue;
        // Two buttons with one caption would end up as a single entry; the count of 10 checked
        // below would then come out short.
        buttons[object.FindChild("Caption")->GetComponent<engine::TextLabel>()->text] =
            object.GetComponent<engine::Button>();
    }
    return buttons;
}

TEST(DeveloperActions, EachButtonRunsItsActionAndSaysWhatItDid) {
    TestGame game;
    game.Frames(2);  // the laid-out level runs
    std::map<std::string, engine::Button*> buttons = ActionButtons();
    const struct {
        const char* caption;
        const char* line;
    } cases[] = {
        {"TEST PHYSICS", "Debug menu: Test physics: 1 x road box"},
        {"ZONE LABELS", "Debug menu: Refresh Label: no multiplier zone out"},  // the finish is not built yet
        {"RESET ALL", "Debug menu: Reset all: game data deleted and saved"},
        {"MAKE MESH", "Normal 0: (0.00, 0.00, -1.00)"},
        {"CUBE UVS", "Vertices count: 24"},
        {"PHOTO", "We have tex size: 540 960"},
    };
    for (const auto& c : cases) {
        // Must stop the test on a missing caption: operator[] in the next line would insert a null
        // button and call through it.
        ASSERT_TRUE(buttons.count(c.caption)) << c.caption;
        buttons[c.caption]->onClick.Invoke();
        EXPECT_TRUE(game.log().Contains(c.line)) << c.caption;
    }
    EXPECT_EQ(buttons.size(), 10u);
    // The table above covers six captions. This pass presses all ten, those six a second time, and
    // asks merely that the log grows, with the line count taken anew before each press.
    for (const auto& [caption, button] : buttons) {
        const std::size_t before = game.log().Lines().size();
        button->onClick.Invoke();
        EXPECT_GT(game.log().Lines().size(), before) << caption << " logs what it did";
    }
}

TEST(DeveloperActions, TestPhysicsThrowsOneRoadBox) {
    TestGame game;
    game.Frames(2);
    int thrown = 0;
    // Starts from zero at each call, so it can be run before and after the press. A box counts as
    // thrown once its body is no longer kinematic.
    auto count = [&] {
        thrown = 0;
        game.scene().ForEachRunning([&](engine::Component& c) {
            if (auto* box = dynamic_cast<game::Box*>(&c); box && !box->rb->isKinematic()) ++thrown;
        });
    };
    count();
    // Checked first, so that the one box found afterwards is known to come from the press.
    ASSERT_EQ(thrown, 0);
    ActionButtons().at("TEST PHYSICS")->onClick.Invoke();
    count();
    EXPECT_EQ(thrown, 1);
}

}  // namespace
