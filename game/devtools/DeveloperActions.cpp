/*
 * Builds a list of labelled debug actions; nothing runs until a callback is invoked. Most
 * callbacks go through RunOnRunning, which picks the running components of one type, applies the
 * action and returns a count for Report to log. The others reset the game data or drive the mesh
 * tester and photo maker directly. The callbacks keep pointers to the scene and both tools, so
 * these must outlive the returned list.
 */
#include "game/devtools/DeveloperActions.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/devtools/MeshTesting.h"
#include "game/devtools/PhotoMaker.h"
#include "game/flow/GameManager.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/MultiplierZone.h"

namespace game {
namespace {

// Runs `action` on every running T that `wanted` accepts, or only on the first with `onlyFirst`;
// returns how many it ran on.
template <class T, class Wanted, class Action>
int RunOnRunning(engine::Scene& scene, bool onlyFirst, Wanted wanted, Action action) {
    std::vector<T*> targets;
    scene.ForEachRunning([&](engine::Component& c) {
        // With onlyFirst the walk still visits the remaining components, but nothing more is added
        // once one target is held, so the returned count is 0 or 1.
        if (auto* t = dynamic_cast<T*>(&c); t && wanted(*t) && !(onlyFirst && !targets.empty())) targets.push_back(t);
    });
    // Collected first: an action may switch components on or off, which must not disturb the walk.
    for (T* t : targets) action(*t);
    return static_cast<int>(targets.size());
}

// The filter for actions that want every running instance of a type.
template <class T>
bool Any(const T&) {
    return true;
}

void Report(std::string_view action, int count, std::string_view what) {
    // A count of 0 gets its own wording, so an action that found nothing suitable still leaves a
    // line in the log.
    if (count == 0)
        engine::Log::Infof("Debug menu: {}: no {} out", action, what);
    else
        engine::Log::Infof("Debug menu: {}: {} x {}", action, count, what);
}

}  // namespace

std::vector<DeveloperAction> MakeDeveloperActions(engine::Scene& scene, PhotoMaker& photoMaker,
                                                  MeshTesting& meshTesting) {
    // Held as a pointer so that each lambda can copy it: the callbacks run after this function has
    // returned and its locals are gone.
    engine::Scene* s = &scene;
    std::vector<DeveloperAction> actions;
    actions.push_back({"TEST PHYSICS", [s] {
        // Only the first box still idle is used; boxes in other states are passed over.
        const int n = RunOnRunning<Box>(*s, true, [](const Box& b) { return b.state == Box::State::Idle; },
                                        [](Box& b) { b.Editor_TestPhysics(); });
        Report("Test physics", n, "road box");
    }});
    actions.push_back({"BOX COLOURS", [s] {
        // Boxes with no colour set are left out and not counted.
        const int n = RunOnRunning<Box>(*s, false, [](const Box& b) { return b.gameColor != nullptr; },
                                        [](Box& b) { b.Editor_ApplyGameColor(); });
        Report("Apply Game Color", n, "box");
    }});
    actions.push_back({"GATE MODULE", [s] {
        const int n = RunOnRunning<ColorChanger>(*s, true, Any<ColorChanger>,
                                                 [](ColorChanger& g) { g.Editor_CheckMainModule(); });
        Report("Check Main Module", n, "colour gate");
    }});
    actions.push_back({"GATE COLOURS", [s] {
        const int n = RunOnRunning<ColorChanger>(*s, false, [](const ColorChanger& g) { return g.gameColor != nullptr; },
                                                 [](ColorChanger& g) { g.Editor_ApplyGameColor(); });
        Report("Apply game color", n, "colour gate");
    }});
    actions.push_back({"ZONE LABELS", [s] {
        const int n = RunOnRunning<MultiplierZone>(*s, false, Any<MultiplierZone>,
                                                   [](MultiplierZone& z) { z.RefreshLabel(); });
        Report("Refresh Label", n, "multiplier zone");
    }});
    actions.push_back({"HALF SIZES", [s] {
        // The match is by dynamic_cast, so components of classes derived from LevelObject are
        // measured too.
        const int n = RunOnRunning<LevelObject>(*s, false, Any<LevelObject>,
                                                [](LevelObject& o) { o.CalculateHalfSize(); });
        Report("Calculate Half-Size", n, "level object");
    }});
    actions.push_back({"RESET ALL", [] {
        // Nothing is captured here: the manager is looked up when the action runs, so its instance
        // must exist by then.
        GameManager::instance->Debug_ResetAll();
        engine::Log::Info("Debug menu: Reset all: game data deleted and saved");
    }});
    // The test objects stay hidden until a developer asks for them.
    MeshTesting* mesh = &meshTesting;
    actions.push_back({"MAKE MESH", [mesh] {
        mesh->gameObject().SetActive(true);
        mesh->MakeMesh();
    }});
    actions.push_back({"CUBE UVS", [mesh] {
        // Activated here as well, because this action may be chosen before MAKE MESH has shown the
        // object.
        mesh->gameObject().SetActive(true);
        mesh->DoCubeThings();
    }});
    PhotoMaker* photo = &photoMaker;
    actions.push_back({"PHOTO", [photo] { photo->MakePhoto(); }});
    return actions;
}

}  // namespace game
