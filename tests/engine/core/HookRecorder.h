// A component that writes the name of every hook it receives into a shared list, so a test can
// assert the exact order in which the scene calls them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine_test {

using Events = std::vector<std::string>;

class HookRecorder : public engine::Component {
public:
    HookRecorder(Events& events, std::string name) : events(events), name(std::move(name)) {}

    void Begin() override { Add("begin"); }
    void FrameUpdate() override { Add("frame"); }
    void PhysicsStep() override { Add("step"); }
    void OnActivated() override { Add("on"); }
    void OnDeactivated() override { Add("off"); }

protected:
    void Add(const char* hook) { events.push_back(name + " " + hook); }

private:
    Events& events;
    std::string name;
};

}  // namespace engine_test
