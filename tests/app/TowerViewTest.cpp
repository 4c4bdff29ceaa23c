// What a player sees ahead with the tallest towers of the prebuilt levels: the real game drawn
// in a window (under the test run's Xvfb), a tower of 130 boxes on the fork, and a wall standing
// in the truck's lane 1.5 to 4 seconds ahead. The wall must show: its pixels differ from the
// picture of the same road without it. The score pill at the top stays clear of the tower.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Toml.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRenderer.h"
#include "game/flow/GameManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/ShownCharacters.h"
#include "game/ui/UI.h"
#include "game/level/Box.h"
#include "game/level/Level.h"
#include "game/level/LevelObject.h"
#include "game/level/Wall.h"
#include "game/truck/Player.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::TestGame;

// The GL driver keeps allocations for the life of the process; they are not the game's leaks.
struct DriverAllocationsAreNotLeaks {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationsAreNotLeaks() { __lsan_disable(); }
    ~DriverAllocationsAreNotLeaks() { __lsan_enable(); }
#endif
};

constexpr int kTallestTower = 130;  // boxes: the greedy bot's towers on the prebuilt levels reach this

class TowerView : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (make test)";
        std::string error;
        window = engine::Window::Open({"tower view", 540, 960, true}, &error);
        ASSERT_TRUE(window) << error;
        fonts = engine::FontSet::LoadDefault("", &error);
        ASSERT_TRUE(fonts) << error;
        renderer = engine::Renderer::Create(*fonts, game::ShownCharacters(), nullptr, &error);
        ASSERT_TRUE(renderer) << error;
        game = std::make_unique<TestGame>();
        engine::Scene& scene = game->scene();
        renderer->AddOverlayPass([&scene](engine::Painter2D& painter) { engine::UiRenderer::Draw(scene, painter); });
        size = window->drawableSize();
        scene.display.width = size.x;
        scene.display.height = size.y;
    }
    void TearDown() override {
        game.reset();
        renderer.reset();
        window.reset();
    }

    game::Player& truck() { return *game->links().player; }

    // A level started, its own objects put away so the road ahead is bare, and a tower of
    // `boxes` boxes settled on the fork.
    void DriveWithTower(int boxes) {
        game->Seconds(1.5f);  // the menu's fade-in
        game->gameManager().StartGame();
        game->Frames(1);
        for (int i = 0; i < boxes; ++i) {
            game::Box& box = game->TakeFromPool<game::Box>("Box");
            box.transform().SetPosition(truck().transform().position());
            box.ApplyGameColor(truck().gameColor);
            box.InitializeOnGround();
            truck().TakeBoxToStack(box);
        }
        game->Seconds(0.5f);
        ClearRoad();
    }

    void ClearRoad() {
        for (game::LevelObject* object : game->links().level->levelObjects) object->gameObject().SetActive(false);
    }

    engine::Texture Draw() {
        renderer->Render(game->scene());
        engine::Texture shot = renderer->ReadPixels(size.x, size.y);
        window->Swap();
        return shot;
    }

    DriverAllocationsAreNotLeaks notLeaks;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::FontSet> fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<TestGame> game;
    glm::ivec2 size{0};
};

// The share of pixels inside `area` (window pixels) that differ between two pictures.
float ChangedShare(const engine::Texture& a, const engine::Texture& b, const engine::Rect& area) {
    int changed = 0, all = 0;
    for (int y = std::max(0, int(area.y)); y < std::min(a.height(), int(area.y + area.height)); ++y) {
        for (int x = std::max(0, int(area.x)); x < std::min(a.width(), int(area.x + area.width)); ++x) {
            ++all;
            const engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f) ++changed;
        }
    }
    return all ? float(changed) / float(all) : 0;
}

// The window rectangle a box of `half` extents around `centre` covers.
engine::Rect ScreenRectOf(const engine::Camera& camera, Vec3 centre, Vec3 half, glm::ivec2 size) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 c = centre + half * Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vec3 s = camera.WorldToScreenPoint(c, Vec2(size));
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(TowerView, TheLaneAheadShowsBesideTheTallestTowerAndThePillStaysClear) {
    DriveWithTower(kTallestTower);
    game::Player& truck = this->truck();
    game::Wall& wall = game->TakeFromPool<game::Wall>("Wall");
    game->Frames(1);
    const engine::Camera& camera = *game->links().mainCamera;
    // A wall cut to the truck's width stands for what is in its lane: all of it must show, 1.5 s
    // ahead at the slowest speed to 4 s ahead at the fastest.
    const toml::table authored = toml::parse_file(testing_support::SourceAssetsFolder() + "/scene.toml").table();
    const float slow = authored["truck"]["minSpeed"].value_or(0.0f), fast = authored["truck"]["maxSpeed"].value_or(0.0f);
    const float truckWidth = authored["truck"]["colliderSize"][0].value_or(0.0f);
    ASSERT_GT(slow, 0);
    ASSERT_GT(truckWidth, 0);
    const float distances[] = {1.5f * slow, 1.5f * fast, 2.5f * slow, 2.5f * fast, 4 * slow, 4 * fast};
    wall.transform().SetLocalScale({truckWidth / wall.size.x, 1, 1});
    const Vec3 laneHalf{truckWidth / 2, wall.halfSize.y, wall.halfSize.z};

    // Across the road, and with the tower bent both ways as far as a swerve from one side of
    // the road to the other bends it.
    for (const float x : {-2.5f, 0.0f, 2.5f}) {
        for (const float tilt : {-0.15f, 0.15f}) {
            truck.transform().SetPosition({x, 0, 20});
            wall.transform().SetPosition({0, 0, -100});
            game->Seconds(0.4f);  // the camera rotator turns to the truck's place on the road
            ClearRoad();
            truck.towerTilt = tilt;
            game->Steps(1);
            const Vec3 at = truck.transform().position();
            wall.transform().SetPosition({0, 0, at.z - 100});
            const engine::Texture road = Draw();
            for (const float ahead : distances) {
                const Vec3 centre{at.x, laneHalf.y, at.z + ahead};
                wall.transform().SetPosition({centre.x, 0, centre.z});
                const engine::Texture shot = Draw();
                const float shown = ChangedShare(road, shot, ScreenRectOf(camera, centre, laneHalf, size));
                EXPECT_GT(shown, 0.75f) << "truck at x " << x << ", tower bent " << tilt << ", lane " << ahead
                                        << " ahead";
            }
        }
    }

    // The score pill shows the same with the tower as without it (the last pose bent the
    // tower's top toward it).
    const engine::Texture withTower = Draw();
    truck.boxes.back()->gameObject().SetActive(false);  // the bottom box carries all the others
    const engine::Texture withoutTower = Draw();
    const engine::Rect pill =
        game::UI::inGameUI->scoresLabel->gameObject().GetComponent<engine::RectTransform>()->PixelRect();
    EXPECT_LT(ChangedShare(withTower, withoutTower, pill), 0.01f);
}

}  // namespace

