// Colour symbols in the authored scene: one distinct symbol per colour, drawn on boxes, gate
// panels and the truck only while the player's setting is on, following every repaint, and the
// setting saved under its own key.
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/accessibility/ColorSymbolArt.h"
#include "game/accessibility/ColorSymbolMark.h"
#include "game/flow/GameSettings.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/GameColor.h"
#include "game/level/Level.h"
#include "game/level/LevelScene.h"
#include "game/truck/Player.h"
#include "game/ui/SettingsScreen.h"
#include "support/TestGame.h"

namespace {

using game::ColorSymbolMark;
using game::GameColor;
using testing_support::TestGame;

const ColorSymbolMark& MarkOf(const engine::GameObject& object) {
    const auto* mark = object.GetComponent<ColorSymbolMark>();
    if (!mark) throw std::runtime_error(object.name() + " has no colour symbol mark");
    return *mark;
}

// Every decal of the mark shows `color`'s symbol, or none shows (also when it has none yet).
void ExpectShows(const ColorSymbolMark& mark, const GameColor* color) {
    if (color) {
        ASSERT_FALSE(mark.Decals().empty());
    }
    for (const engine::MeshRenderer* decal : mark.Decals()) {
        EXPECT_EQ(decal->enabled(), color != nullptr);
        if (color) {
            EXPECT_EQ(decal->sharedMaterial, color->symbolMaterial);
        }
    }
}

TEST(ColorSymbols, EveryColourHasADistinctSymbolAndItsOwnDrawing) {
    level_testing::LevelScene s;
    std::set<GameColor::Symbol> symbols;
    std::set<std::vector<std::uint8_t>> drawings;
    for (const GameColor* color : s.colors()) {
        symbols.insert(color->symbol);
        ASSERT_TRUE(color->symbolMaterial) << color->name;
        const engine::Material& material = *color->symbolMaterial;
        const auto texture = material.GetTexture(engine::Material::kBaseMap);
        ASSERT_TRUE(texture) << color->name;
        // The material shows the symbol's own cell of the shared atlas.
        const engine::Rect cell = game::ColorSymbolArt::Cell(color->symbol);
        EXPECT_FLOAT_EQ(material.GetTextureOffset(engine::Material::kBaseMap).x * texture->width(), cell.x);
        EXPECT_FLOAT_EQ(material.GetTextureScale(engine::Material::kBaseMap).x * texture->width(), cell.width);
        const int left = static_cast<int>(cell.x), size = static_cast<int>(cell.width);
        std::vector<std::uint8_t> drawing;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const engine::Color c = texture->GetPixel(left + x, y);
                for (float channel : {c.r, c.g, c.b, c.a}) drawing.push_back(static_cast<std::uint8_t>(channel * 255));
            }
        drawings.insert(drawing);
        EXPECT_EQ(texture->GetPixel(left + size / 2, size / 2), engine::Color::White()) << color->name << ": a white shape";
        EXPECT_EQ(texture->GetPixel(left, 0).a, 0) << color->name << ": on a clear ground";
        EXPECT_EQ(material.blend, engine::Material::Blend::Decal);
    }
    EXPECT_EQ(symbols.size(), s.colors().size());
    EXPECT_EQ(drawings.size(), s.colors().size());
}

TEST(ColorSymbols, BrokenSymbolsNameTheirKey) {
    const std::string scene = level_testing::ReadAsset("scene.toml");
    std::string duplicate = scene;
    duplicate.replace(duplicate.find("symbol = \"Triangle\""), std::string("symbol = \"Triangle\"").size(),
                      "symbol = \"Circle\"");
    std::string missing = scene;
    const std::size_t first = missing.find("symbol = ");
    missing.erase(first, missing.find('\n', first) + 1 - first);
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {duplicate, "scene.toml: colors[1].symbol: expected a symbol no other colour has, found \"Circle\" twice"},
        {level_testing::LevelScene::Replace(scene, "symbol", "\"Hexagon\""),
         "scene.toml: colors[0].symbol: expected Circle, Triangle, Square, Star, Diamond or Cross, found \"Hexagon\""},
        {missing, "scene.toml: colors[0].symbol:"},
    };
    for (const auto& c : cases) {
        std::string error;
        try {
            level_testing::LevelScene s({}, c.text);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

TEST(ColorSymbols, ShownOnBoxesGatesAndTheTruckOnlyWhileTheSettingIsOn) {
    TestGame game;
    const game::Level& level = *game.links().level;
    game::Player& truck = *game.links().player;
    game::Box& box = *level.boxes.front();
    game::ColorChanger& gate = game.TakeFromPool<game::ColorChanger>("ColorChanger");
    const std::vector<GameColor*>& colors = game.links().gameColors;
    gate.ApplyGameColor(colors[1]);
    game.Frames(1);

    ASSERT_FALSE(game.settings().colorSymbols) << "off by default";
    ASSERT_FALSE(game::SettingsScreen::instance->colorSymbolsToggle->isOn());
    for (const engine::GameObject* object : {&box.gameObject(), &gate.gameObject(), &*truck.Body()})
        ExpectShows(MarkOf(*object), nullptr);

    game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(true);
    game.Frames(1);
    ExpectShows(MarkOf(box.gameObject()), box.gameColor);
    ExpectShows(MarkOf(gate.gameObject()), colors[1]);
    ExpectShows(MarkOf(*truck.Body()), truck.gameColor);

    // A repaint, as a gate gives the truck and its tower a new colour, changes the symbol too.
    GameColor* other = truck.gameColor == colors[2] ? colors[3] : colors[2];
    box.ApplyGameColor(other);
    truck.ApplyGameColor(other);
    game.Frames(1);
    ExpectShows(MarkOf(box.gameObject()), other);
    ExpectShows(MarkOf(*truck.Body()), other);

    game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(false);
    game.Frames(1);
    EXPECT_FALSE(game.settings().colorSymbols);
    ExpectShows(MarkOf(box.gameObject()), nullptr);
    ExpectShows(MarkOf(*truck.Body()), nullptr);

    // A pooled box shows what the setting says when it comes back, whichever way it was
    // switched while the box waited.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on while pooled" : "switched off while pooled");
        game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(!on);
        game.Frames(1);
        box.gameObject().SetActive(false);
        game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(on);
        game.Frames(1);
        box.gameObject().SetActive(true);
        game.Frames(1);
        ExpectShows(MarkOf(box.gameObject()), on ? box.gameColor : nullptr);
        ExpectShows(MarkOf(gate.gameObject()), on ? colors[1] : nullptr);
    }
}

// Most players never turn the setting on: the decals are made only the frame it first comes on,
// then for every mark of the scene at once, pooled or in play, and kept after that, so taking
// an instance from its pool later makes nothing.
TEST(ColorSymbols, DecalsAreMadeForEveryMarkTheFrameTheSettingFirstComesOnAndKept) {
    TestGame game;
    const auto decalObjects = [&game] {
        int count = 0;
        game.scene().ForEachObject([&count](const engine::GameObject& o) { count += o.name() == "ColorSymbol"; });
        return count;
    };
    const auto marksAllMade = [&game] {
        int marks = 0, decals = 0;
        bool allMade = true;
        game.scene().ForEachObject([&](const engine::GameObject& o) {
            if (const auto* mark = o.GetComponent<ColorSymbolMark>()) {
                ++marks;
                decals += static_cast<int>(mark->Decals().size());
                allMade = allMade && !mark->Decals().empty();
            }
        });
        return std::tuple{marks, decals, allMade};
    };
    game.Frames(2);
    EXPECT_EQ(decalObjects(), 0) << "none while the setting has never been on";

    game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(true);
    game.Frames(1);
    const auto [marks, decals, allMade] = marksAllMade();
    EXPECT_GT(marks, game.scene().pool.TotalCount("Box")) << "every pooled box, the gates and the truck";
    EXPECT_TRUE(allMade);
    EXPECT_EQ(decalObjects(), decals);

    game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(false);
    game.Frames(1);
    game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(true);
    game.Frames(1);
    EXPECT_EQ(decalObjects(), decals) << "kept, not made again";

    // An instance a pool adds while the setting is on comes with its decals, so it shows at once
    // when taken; one added while it is off waits like the rest did, until it is on again.
    game.scene().pool.CreatePool("Box", 1);
    EXPECT_EQ(decalObjects(), decals + 2);
    game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(false);
    game.Frames(1);
    game.scene().pool.CreatePool("Box", 1);
    EXPECT_EQ(decalObjects(), decals + 2);
    game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(true);
    game.Frames(1);
    EXPECT_EQ(decalObjects(), decals + 4);
}

TEST(ColorSymbols, SettingIsSavedUnderItsOwnKeyAndRestoredAtStartUp) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    TestGame::Options options;
    options.dataFolder = folder;
    {
        TestGame game(options);
        game::SettingsScreen::instance->colorSymbolsToggle->SetIsOn(true);
        game.scene().Quit();
    }
    engine::Preferences stored;
    stored.SetFolder(folder);
    stored.Load();
    EXPECT_EQ(stored.FindInt("ColorSymbols"), 1);

    TestGame again(options);
    EXPECT_TRUE(again.settings().colorSymbols);
    EXPECT_TRUE(game::SettingsScreen::instance->colorSymbolsToggle->isOn());
    testing_support::RemoveFolder(folder);
}

}  // namespace
