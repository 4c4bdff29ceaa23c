// A window bakes only the game's shown characters into its font atlas: any other one in a text
// would show as '?'.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/render/TextLabel3D.h"
#include "engine/render/Utf8.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameManager.h"
#include "game/flow/NumberCulture.h"
#include "game/ui/ShownCharacters.h"
#include "support/TestGame.h"

namespace {

using testing_support::TestGame;

// The characters of `text` that are not shown ones, as UTF-32.
std::u32string Unshown(std::string_view text) {
    std::u32string missing;
    for (std::size_t i = 0; i < text.size();) {
        // Next moves `i` past the character it reads, which is why the loop has no step of its
        // own. Looking up whole characters instead of bytes keeps a multi-byte one from being
        // taken for several unknown ones.
        const char32_t c = engine::Utf8::Next(text, i);
        if (game::ShownCharacters().find(c) == std::u32string::npos) missing += c;
    }
    return missing;
}

// `moment` goes into the failure message, because the same label can hold different texts in the
// menu and in play.
void ExpectEveryLabelShown(TestGame& game, const char* moment) {
    game.scene().ForEachObject([&](const engine::GameObject& object) {
        if (const auto* label = object.GetComponent<engine::TextLabel>()) {
            EXPECT_TRUE(Unshown(label->text).empty()) << object.name() << ": \"" << label->text << "\" at " << moment;
        }
        if (const auto* label = object.GetComponent<engine::TextLabel3D>()) {
            EXPECT_TRUE(Unshown(label->text).empty()) << object.name() << ": \"" << label->text << "\" at " << moment;
        }
    });
}

TEST(ShownCharacters, HoldEveryTextOfTheScreensAndEveryNumberCulture) {
    TestGame game;
    ExpectEveryLabelShown(game, "the main menu");
    game.gameManager().StartGame();
    // Labels are checked again after two seconds of play, when the game has had time to write its
    // own texts into them.
    game.Seconds(2);
    ExpectEveryLabelShown(game, "play");
    for (const char* locale : {"C", "de_DE", "de_CH", "fr_FR", "pt_PT", "es_MX"}) {
        const game::NumberCulture culture = game::NumberCulture::FromLocaleName(locale);
        // The three numbers bring out the minus sign, two group separators (in 1234567) and the
        // decimal separator, so each culture's own characters are looked up.
        for (const std::string& number :
             {culture.FormatGrouped(-1234567), culture.FormatFixed(-12.5, 1), culture.FormatUpTo(0.25, 2)})
            EXPECT_TRUE(Unshown(number).empty()) << locale << ": " << number;
    }
}

}  // namespace
