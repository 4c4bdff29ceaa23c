// Where the planner heads for a few small roads laid by hand in front of a driving truck: the
// level's own objects are cleared away first.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/bot/RoadPlanner.h"
#include "game/flow/GameManager.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/GameColor.h"
#include "game/level/Level.h"
#include "game/level/Wall.h"
#include "game/truck/Player.h"
#include "support/TestGame.h"

namespace {

using testing_support::TestGame;

// What Place puts at a spot. GateThenBoxes stands for three objects: a gate on x = 0 and two boxes
// beyond it.
enum class Piece : std::uint8_t { OwnBox, OtherBox, Wall, GateThenBoxes };

struct Placed {
    Piece piece;
    // x is used as a world position as it stands; z is added to the truck's own.
    float x, z;  // z ahead of the truck
};

class RoadPlannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.gameManager().StartGame();
        game.Frames(2);
        // Returned to the pool before the list is emptied, because the list is what leads to these
        // objects.
        for (game::LevelObject* object : level().levelObjects) game.scene().pool.Return(object->gameObject());
        level().levelObjects.clear();
        level().boxes.clear();
    }
    game::Level& level() { return *game.links().level; }
    game::Player& truck() { return *game.links().player; }
    // The first colour in the game's list that is not `than`, compared by pointer. Callers use the
    // result unchecked, so the game must have at least two colours.
    game::GameColor* OtherColor(game::GameColor* than) {
        for (game::GameColor* c : game.links().gameColors)
            if (c != than) return c;
        return nullptr;
    }
    // Takes a world z, which Place has already worked out. Listing the box in levelObjects puts it
    // into the level handed to the planner and lets the next case return it to the pool.
    void Box(float x, float z, game::GameColor* color) {
        game::Box& box = game.TakeFromPool<game::Box>("Box");
        box.transform().SetPosition({x, 0, z});
        box.ApplyGameColor(color);
        box.InitializeOnGround();
        level().levelObjects.push_back(&box);
    }
    void Place(const Placed& p) {
        // Read at the moment of laying: with the truck at z = 10, a piece given as 6 stands at 16.
        const float z = truck().transform().position().z + p.z;
        game::GameColor* own = truck().gameColor;
        switch (p.piece) {
            case Piece::OwnBox: Box(p.x, z, own); break;
            case Piece::OtherBox: Box(p.x, z, OtherColor(own)); break;
            case Piece::Wall: {
                game::Wall& wall = game.TakeFromPool<game::Wall>("Wall");
                wall.transform().SetPosition({p.x, 0, z});
                level().levelObjects.push_back(&wall);
                break;
            }
            case Piece::GateThenBoxes: {
                // Beyond a gate the boxes of its colour are the ones worth taking.
                game::ColorChanger& gate = game.TakeFromPool<game::ColorChanger>("ColorChanger");
                gate.transform().SetPosition({0, 0, z});
                game::GameColor* next = OtherColor(own);
                gate.ApplyGameColor(next);
                level().levelObjects.push_back(&gate);
                // With x = 1.5 and z = 4, the box of the gate's colour stands 7 ahead on the right
                // and one of the truck's present colour 7 ahead on the left. A planner that
                // overlooked the gate would be drawn left.
                Box(p.x, z + 3, next);
                Box(-p.x, z + 3, own);
                break;
            }
        }
    }

    TestGame game;
};

TEST_F(RoadPlannerTest, HeadsForItsColourAndAwayFromWhatCosts) {
    const struct {
        const char* name;
        std::vector<Placed> road;
        int side;  // sign of the first target: -1 left, +1 right
    } cases[] = {
        {"a box of its colour to the right", {{Piece::OwnBox, 1.5f, 6}}, +1},
        {"a box of its colour to the left", {{Piece::OwnBox, -1.5f, 6}}, -1},
        {"a wall over the centre and the right", {{Piece::Wall, 0.8f, 6}}, -1},
        {"a wrong box ahead, its own colour to the right", {{Piece::OtherBox, 0, 5}, {Piece::OwnBox, 1.5f, 5}}, +1},
        {"a wall on the way to its colour", {{Piece::OwnBox, 1.5f, 9}, {Piece::Wall, 1.0f, 5}}, -1},
        {"the colour a gate gives, to the right", {{Piece::GateThenBoxes, 1.5f, 4}}, +1},
    };
    for (const auto& c : cases) {
        // The previous case's pieces are taken up first, or they would weigh on this choice too.
        for (game::LevelObject* object : level().levelObjects) game.scene().pool.Return(object->gameObject());
        level().levelObjects.clear();
        for (const Placed& p : c.road) Place(p);
        // A fresh planner for each case, so no earlier choice carries over.
        game::RoadPlanner planner;
        const float x = truck().transform().position().x;
        const float target = planner.ChooseTarget(truck(), level(), game.scene().time.fixedTime);
        // Multiplying by the side lets one check serve both directions: from x = 0, a target of
        // -0.5 with side -1 gives 0.5 and passes, while +0.5 gives -0.5 and fails. The margin also
        // rejects a target that hardly leaves the truck's line.
        EXPECT_GT((target - x) * static_cast<float>(c.side), 0.04f) << c.name << ": target " << target;
    }
}

}  // namespace
