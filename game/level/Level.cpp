#include "game/level/Level.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/GameColor.h"
#include "game/level/LevelBuildPattern.h"
#include "game/level/Saw.h"
#include "game/level/Wall.h"

namespace game {
namespace {

constexpr int kBoxesPerLine = 10;
constexpr int kRowsPerZone = 10;
constexpr float kFirstRowZ = 10;
constexpr float kZoneGap = 5;         // cursor to the first object of a box zone or a gate
constexpr float kGateAfterGateGap = 2.5f;
constexpr float kGateDepth = 3;       // the cursor moves this far past a gate
constexpr float kFirstWallGap = 3;
constexpr float kWallSpacing = 5;
constexpr float kSinCurveLength = 20;
constexpr float kTwoPiApprox = 6.28f;  // one wave: the angle stops just short of a full turn
constexpr float kPi = 3.1415927f;

constexpr std::array<std::string_view, 10> kZoneTypeNames = {
    "None", "OneRow", "ColorChanger", "FinishZone", "ThreeRows", "TwoRows", "SinCurve", "SomeWalls", "Saw", "FourRows",
};
constexpr std::array<std::string_view, 3> kUsedBuildPatternNames = {"PreBuiltPatterns", "TestPattern",
                                                                    "RandomizedPattern"};

engine::Random& Rng() { return engine::Random::Global(); }

}  // namespace

void Level::Link(const Links& links) {
    testBuildPattern = links.testBuildPattern;
    randomizedPattern = links.randomizedPattern;
    finishZone = links.finishZone;
    road = links.road;
    finalObstacle = links.finalObstacle;
    finishLabel = links.finishLabel;
    finalWall = links.finalWall;
    // Room for the largest level up front, so building one while playing never grows the lists.
    levelObjects.reserve(kObjectsRoom);
    boxes.reserve(kObjectsRoom);
    colorChangers.reserve(kGatesRoom);
    obstacles.reserve(kObstaclesRoom);
    laneCandidates.reserve(kColorsRoom);
    laneColors.reserve(kColorsRoom);
}

void Level::Initialize() {
    engine::ObjectPool& pool = scene().pool;
    for (LevelObject* object : levelObjects)
        if (object) pool.Return(object->gameObject());
    levelObjects.clear();
    boxes.clear();
    colorChangers.clear();
    obstacles.clear();
    // Made here rather than at the first wall: its room is made once, before anything is driven.
    if (!passability)
        growingRun.reset();
    else if (!growingRun)
        growingRun.emplace(*passability);
    else
        growingRun->Clear();

    finishZone->gameObject().SetActive(false);
    finishLabel->SetActive(false);
    finalWall->SetActive(false);
    road->transform().SetPosition({0, -0.1f, 200});
    finalObstacle->SetActive(false);

    lastMultiplierZone = nullptr;
    lastBuiltZ = 0;
    roadEndZ = -20;

    ChoosePattern();
    BuildLevelFirstPart();
}

void Level::ChoosePattern() {
    if (usedPatternType == UsedBuildPattern::RandomizedPattern) {
        randomizedPattern->MakeRandomPattern();
        buildPattern = randomizedPattern;
    } else if (usedPatternType == UsedBuildPattern::TestPattern) {
        buildPattern = testBuildPattern;
    } else {
        // A stored index outside the authored patterns, below 0 as well as at or past the end,
        // replays the first pattern rather than reading outside the list.
        const std::vector<LevelBuildPattern*>& patterns = GameManager::instance->buildPatterns;
        const int index = GameManager::instance->levelIndex;
        const bool inRange = index >= 0 && index < static_cast<int>(patterns.size());
        buildPattern = patterns[inRange ? static_cast<std::size_t>(index) : 0];
    }
    buildPattern->Initialize();
}

void Level::BuildLevelFirstPart() {
    BuildFirstRow();
    while (lastBuiltZ < kFirstPartEndZ) BuildNextZone();
}

void Level::BuildNextZone() {
    if (!buildPattern) return;  // no level was prepared: a start straight into play drives an empty road
    if (!buildPattern->AllZonesAreBuilt()) {
        BuildZone(buildPattern->NextZoneType());
        KeepRoadUnderZones();
    } else if (lastZoneType != ZoneType::FinishZone)
        BuildFinishZone();
}

void Level::KeepRoadUnderZones() {
    // The truck is never more than kFirstPartEndZ behind the cursor, so a road much longer than
    // that still lies under it when it moves on; it never moves back.
    const engine::Vec3 at = road->transform().position();
    const float farEnd = lastBuiltZ + kRoadPastCursor;
    if (at.z + roadLength * 0.5f < farEnd) road->transform().SetPosition({at.x, at.y, farEnd - roadLength * 0.5f});
}

GameColor* Level::NextRandomColor() {
    const std::vector<GameColor*>& all = GameManager::instance->allGameColors;
    laneCandidates.clear();
    for (GameColor* color : all)
        if (color != lastColor) laneCandidates.push_back(color);
    return laneCandidates[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(laneCandidates.size())))];
}

float Level::StepAfter(const Box& box) { return 3 * box.halfSize.z; }

// Every object is placed and set up before it comes into play (ObjectPool::Take's prepare), so
// its collider and body join the physics world once, where it stands and as what it is.
Box& Level::PlaceBox(engine::Vec3 position, GameColor* color) {
    Box& box = *scene().pool.Take<Box>("Box", [&](Box& placed) {
        placed.transform().SetPosition(position);
        placed.ApplyGameColor(color);
        placed.InitializeOnGround();
    });
    boxes.push_back(&box);
    levelObjects.push_back(&box);
    return box;
}

void Level::BuildFirstRow() {
    lastBuiltZ = kFirstRowZ;
    for (int i = 0; i < kBoxesPerLine; ++i) lastBuiltZ += StepAfter(PlaceBox({0, 0, lastBuiltZ}, lastColor));
    lastZoneType = ZoneType::OneRow;
}

void Level::BuildZone(ZoneType zoneType) {
    switch (zoneType) {
        case ZoneType::OneRow: BuildOneRow(); break;
        case ZoneType::ColorChanger: BuildColorChanger(); break;
        case ZoneType::ThreeRows: BuildThreeRows(); break;
        case ZoneType::TwoRows: BuildTwoRows(); break;
        case ZoneType::SinCurve: BuildSinCurve(); break;
        case ZoneType::SomeWalls: BuildSomeWalls(); break;
        case ZoneType::Saw: BuildSaw(); break;
        case ZoneType::FourRows: BuildFourRows(); break;
        case ZoneType::None:
        case ZoneType::FinishZone: break;  // the entry is consumed; the cursor stays
    }
}

void Level::BuildColorChanger() {
    lastBuiltZ += lastZoneType == ZoneType::ColorChanger ? kGateAfterGateGap : kZoneGap;
    ColorChanger& gate = *scene().pool.Take<ColorChanger>("ColorChanger", [&](ColorChanger& placed) {
        placed.transform().SetPosition({0, 0, lastBuiltZ});
        lastColor = NextRandomColor();
        placed.ApplyGameColor(lastColor);
    });
    colorChangers.push_back(&gate);
    levelObjects.push_back(&gate);
    lastZoneType = ZoneType::ColorChanger;
    lastBuiltZ += kGateDepth;
}

void Level::BuildOneRow() {
    // Offset first, then side: the order of the draws is what a seed reproduces.
    const float offset = Rng().Range(0.0f, width * 0.5f - 1);
    const float x = Rng().Range(-100, 100) >= 0 ? offset : -offset;
    lastBuiltZ += kZoneGap;
    for (int i = 0; i < kBoxesPerLine; ++i) lastBuiltZ += StepAfter(PlaceBox({x, 0, lastBuiltZ}, lastColor));
    lastZoneType = ZoneType::OneRow;
}

void Level::BuildTwoRows() {
    static constexpr float kLanes[] = {-1, 1};
    BuildLanes(ZoneType::TwoRows, kLanes, 2);
}

void Level::BuildThreeRows() {
    static constexpr float kLanes[] = {-2, 0, 2};
    BuildLanes(ZoneType::ThreeRows, kLanes, 3);
}

void Level::BuildFourRows() {
    static constexpr float kLanes[] = {-2.25f, -0.75f, 0.75f, 2.25f};
    BuildLanes(ZoneType::FourRows, kLanes, 4);
}

void Level::BuildLanes(ZoneType zoneType, const float* laneX, int laneCount) {
    laneCandidates.assign(GameManager::instance->allGameColors.begin(), GameManager::instance->allGameColors.end());
    laneColors.clear();
    for (int lane = 0; lane < laneCount; ++lane) {
        const int pick = Rng().Range(0, static_cast<int>(laneCandidates.size()));
        laneColors.push_back(laneCandidates[static_cast<std::size_t>(pick)]);
        laneCandidates.erase(laneCandidates.begin() + pick);
    }
    // Every zone must offer the truck's own colour in exactly one lane.
    if (std::find(laneColors.begin(), laneColors.end(), lastColor) == laneColors.end())
        laneColors[static_cast<std::size_t>(Rng().Range(0, laneCount))] = lastColor;

    lastBuiltZ += kZoneGap;
    for (int row = 0; row < kRowsPerZone; ++row) {
        float step = 0;
        for (int lane = 0; lane < laneCount; ++lane)
            step = StepAfter(PlaceBox({laneX[lane], 0, lastBuiltZ}, laneColors[static_cast<std::size_t>(lane)]));
        lastBuiltZ += step;
    }
    lastZoneType = zoneType;
}

void Level::BuildSinCurve() {
    const int side = Rng().Range(0, 101);
    const float amplitude = Rng().Range(1.5f, 2.5f);
    const float z0 = lastBuiltZ + kZoneGap;
    const float phase = side <= 50 ? kPi : 0.0f;  // half the waves swing to the left first
    lastBuiltZ = z0;
    while (lastBuiltZ < z0 + kSinCurveLength) {
        const float t = std::clamp((lastBuiltZ - z0) / kSinCurveLength, 0.0f, 1.0f);
        const float angle = kTwoPiApprox * t + phase;
        lastBuiltZ += StepAfter(PlaceBox({amplitude * std::sin(angle), 0, lastBuiltZ}, lastColor));
    }
    lastZoneType = ZoneType::SinCurve;
}

void Level::BuildSomeWalls() {
    const int count = Rng().Range(2, 6);
    for (int i = 0; i < count; ++i) {
        lastBuiltZ += i == 0 ? kFirstWallGap : kWallSpacing;
        levelObjects.push_back(scene().pool.Take<Wall>("Wall", [&](Wall& wall) {
            Wall::ChangeSign();
            const float x = Rng().Range(0.5f, 2.0f) * static_cast<float>(Wall::sign);
            lastBuiltZ = PlaceClear({PlacedObstacle::Kind::Wall, x, lastBuiltZ, 0});
            wall.transform().SetPosition({x, 0, lastBuiltZ});
        }));
    }
    lastZoneType = ZoneType::SomeWalls;
}

void Level::BuildSaw() {
    const bool afterObstacleOrGate = lastZoneType == ZoneType::ColorChanger ||
                                     lastZoneType == ZoneType::SomeWalls || lastZoneType == ZoneType::Saw;
    lastBuiltZ += afterObstacleOrGate ? kZoneGap : static_cast<float>(Rng().Range(2, 5));
    levelObjects.push_back(scene().pool.Take<Saw>("Saw", [&](Saw& saw) {
        saw.Initialize();
        lastBuiltZ = PlaceClear({PlacedObstacle::Kind::Saw, 0, lastBuiltZ, saw.TimeOffset()});
        saw.transform().SetPosition({0, 0, lastBuiltZ});
    }));
    lastZoneType = ZoneType::Saw;
}

float Level::PlaceClear(PlacedObstacle obstacle) {
    if (growingRun) {
        // Pushed on far enough it starts a run of its own, which always leaves a way through.
        while (!growingRun->TryAppend(obstacle)) obstacle.z += kClearanceStep;
    }
    obstacles.push_back({obstacle, buildPattern ? buildPattern->counter : -1});
    return obstacle.z;
}

std::string_view Level::ZoneTypeName(ZoneType zoneType) {
    const auto index = static_cast<std::size_t>(zoneType);
    return index < kZoneTypeNames.size() ? kZoneTypeNames[index] : std::string_view("None");
}

std::optional<Level::ZoneType> Level::ZoneTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kZoneTypeNames.size(); ++i)
        if (kZoneTypeNames[i] == name) return static_cast<ZoneType>(i);
    return std::nullopt;
}

std::string_view Level::UsedBuildPatternName(UsedBuildPattern type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kUsedBuildPatternNames.size() ? kUsedBuildPatternNames[index] : std::string_view("PreBuiltPatterns");
}

std::optional<Level::UsedBuildPattern> Level::UsedBuildPatternFromName(std::string_view name) {
    for (std::size_t i = 0; i < kUsedBuildPatternNames.size(); ++i)
        if (kUsedBuildPatternNames[i] == name) return static_cast<UsedBuildPattern>(i);
    return std::nullopt;
}

}  // namespace game
