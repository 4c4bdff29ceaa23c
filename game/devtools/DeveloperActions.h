// The developer operations that a scene editor would offer, gathered for the debug menu, which
// shows one button per action. Actions on level objects work on the ones out in the scene now
// (running); each writes one log line saying what it did, or that there was nothing to do.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

class MeshTesting;
class PhotoMaker;

struct DeveloperAction {
    std::string caption;
    std::function<void()> run;
};

// In menu order. The tools must outlive the returned actions; the game manager is reached
// through its class-wide slot when the action runs.
std::vector<DeveloperAction> MakeDeveloperActions(engine::Scene& scene, PhotoMaker& photoMaker,
                                                  MeshTesting& meshTesting);

}  // namespace game
