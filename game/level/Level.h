// The level builder: lays out one level on the road ahead of the truck. Preparing a level
// returns everything of the previous one to the pools, picks the zone sequence and builds the
// fixed opening row and zones up to z = 75; while the level is played the game flow asks for
// one more zone at a time, and after the last zone the finish area is built (LevelFinish.cpp).
// It also decides every box colour: `lastColor` is the colour the truck will have at the
// building cursor, changed by each gate built. Every wall and saw goes where the run of
// obstacles it joins still leaves the truck a way through (Passability), and the one road
// object moves on with the cursor so that it lies under everything built.
//
// Coordinates: x lateral (right positive), y up, z forward along the road, world units.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/level/Passability.h"

namespace engine {
class GameObject;
}

namespace game {

struct GameColor;
class LevelObject;
class LevelBuildPattern;
class Box;
class ColorChanger;
class MultiplierZone;

class Level final : public engine::Component {
public:
    enum class ZoneType : std::uint8_t {
        None = 0,          // nothing
        OneRow = 1,        // a line of 10 boxes of the current colour
        ColorChanger = 2,  // one colour gate
        FinishZone = 3,    // nothing inside a pattern; the finish follows the last entry
        ThreeRows = 4,     // 10 rows of 3 boxes
        TwoRows = 5,       // 10 rows of 2 boxes
        SinCurve = 6,      // boxes of the current colour along one sine period
        SomeWalls = 7,     // 2 to 5 walls on alternating sides
        Saw = 8,           // one moving saw
        FourRows = 9,      // 10 rows of 4 boxes
    };
    enum class UsedBuildPattern : std::uint8_t { PreBuiltPatterns = 0, TestPattern = 1, RandomizedPattern = 2 };
    // Declared for classifying level objects; nothing reads it.
    enum class LevelObjectType : std::uint8_t { None = 0, Box = 1, ColorChanger = 2, MultiplierZone = 3 };

    // The level is prepared up to here, and the game flow keeps this much built ahead of the truck.
    static constexpr float kFirstPartEndZ = 75;
    // How far the road reaches past the last zone built, as it reaches past the final obstacle.
    static constexpr float kRoadPastCursor = 30;
    // An obstacle that would close the road is moved on in steps of this much.
    static constexpr float kClearanceStep = 0.25f;

    // The scene objects that exist once and serve every level, and the two extra patterns.
    struct Links {
        LevelBuildPattern* testBuildPattern = nullptr;
        LevelBuildPattern* randomizedPattern = nullptr;
        LevelObject* finishZone = nullptr;  // carries the "SpeedArrows" trigger
        engine::GameObject* road = nullptr;
        engine::GameObject* finalObstacle = nullptr;
        engine::GameObject* finishLabel = nullptr;
        engine::GameObject* finalWall = nullptr;
    };

    LevelBuildPattern* buildPattern = nullptr;  // the sequence of the current level
    UsedBuildPattern usedPatternType = UsedBuildPattern::PreBuiltPatterns;

private:
    LevelBuildPattern* testBuildPattern = nullptr;
    LevelBuildPattern* randomizedPattern = nullptr;

public:
    float lastBuiltZ = 0;                 // building cursor: the z at which the next zone begins
    float roadEndZ = -20;                 // reset with each level; no road tiles are laid
    GameColor* lastColor = nullptr;       // current colour at the cursor; set by the caller first
    ZoneType lastZoneType = ZoneType::None;
    float maxMultiplier = 0;              // set by the finish builder
    float width = 6;                      // authored road width for one-row zones, > 2
    float roadLength = 500;               // authored length of the one road object
    std::vector<LevelObject*> levelObjects;  // every pooled object of this level, in placing order
    std::vector<Box*> boxes;                 // every road box of this level
    std::vector<ColorChanger*> colorChangers;
    // Every wall and saw of this level in placing order, as the builder placed it, with the
    // index in the sequence of the zone that placed it.
    struct Obstacle {
        PlacedObstacle placed;
        int zone = -1;
    };
    std::vector<Obstacle> obstacles;
    // What the truck can get past; when set, every wall and saw is placed where it leaves a way
    // through (see PlaceClear).
    std::optional<Passability> passability;

private:
    LevelObject* finishZone = nullptr;
    engine::GameObject* road = nullptr;
    engine::GameObject* finalObstacle = nullptr;

public:
    engine::GameObject* finishLabel = nullptr;

private:
    engine::GameObject* finalWall = nullptr;

public:
    MultiplierZone* lastMultiplierZone = nullptr;  // the zone captured last, none before

    void Link(const Links& links);

    // Prepares a new level for the game flow's level index in `lastColor` (set just before).
    void Initialize();
    // The fixed first row, then zones until the cursor reaches kFirstPartEndZ.
    void BuildLevelFirstPart();
    // The next zone of the sequence, the finish area after the last, nothing once it exists.
    void BuildNextZone();
    // A uniformly random game colour other than lastColor.
    GameColor* NextRandomColor();

    // Authored names of the zone types as written in levels.toml ("OneRow", "SinCurve", ...).
    static std::string_view ZoneTypeName(ZoneType zoneType);
    static std::optional<ZoneType> ZoneTypeFromName(std::string_view name);
    static std::string_view UsedBuildPatternName(UsedBuildPattern type);
    static std::optional<UsedBuildPattern> UsedBuildPatternFromName(std::string_view name);

    LevelBuildPattern* TestBuildPattern() const { return testBuildPattern; }
    LevelBuildPattern* RandomizedPattern() const { return randomizedPattern; }
    LevelObject* FinishZone() const { return finishZone; }
    engine::GameObject* Road() const { return road; }
    engine::GameObject* FinalObstacle() const { return finalObstacle; }
    engine::GameObject* FinalWall() const { return finalWall; }

private:
    void ChoosePattern();
    void BuildFirstRow();
    void BuildZone(ZoneType zoneType);
    void BuildOneRow();
    void BuildTwoRows();
    void BuildThreeRows();
    void BuildFourRows();
    void BuildSinCurve();
    void BuildSomeWalls();
    void BuildSaw();
    void BuildColorChanger();
    void BuildFinishZone();

    // Moves the road on so that it reaches kRoadPastCursor past the building cursor.
    void KeepRoadUnderZones();
    // The step every box builder shares: take, place, colour, lay on the ground, register.
    Box& PlaceBox(engine::Vec3 position, GameColor* color);
    // Ten rows over parallel lanes at the given x (lane 0 first), one colour per lane and
    // exactly one lane in lastColor; the shared body of the two-, three- and four-row zones.
    void BuildLanes(ZoneType zoneType, const float* laneX, int laneCount);
    // d: the step to the next box or row, one and a half depths of the box just placed.
    static float StepAfter(const Box& box);
    // The z at or after `obstacle.z` where it leaves the run it joins passable: its own rule's
    // spacing where that already leaves a way through, else the least extra clearance that
    // does, in steps of kClearanceStep. Records the obstacle at that z.
    float PlaceClear(PlacedObstacle obstacle);

    std::vector<GameColor*> laneCandidates;  // reused by BuildLanes
    std::vector<GameColor*> laneColors;
    std::optional<Passability::GrowingRun> growingRun;  // the run the next obstacle may join
    // What the lists make room for when linked: a level holds up to about 500 road boxes.
    static constexpr std::size_t kObjectsRoom = 1024;
    static constexpr std::size_t kGatesRoom = 64;
    static constexpr std::size_t kObstaclesRoom = 256;
    static constexpr std::size_t kColorsRoom = 16;
};

}  // namespace game
