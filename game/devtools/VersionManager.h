// The program's version in a small label on the main menu ("v0.1.0"). The version comes from
// the program through the scene builder; game code knows no build system.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class TextLabel;
}

namespace game {

class VersionManager final : public engine::Component {
public:
    std::string version;                   // e.g. "0.1.0"; empty shows nothing
    engine::TextLabel* label = nullptr;    // authored

    // Writes the label once the scene runs.
    void Begin() override;
    // "v" + version, or nothing without a version.
    std::string Text() const;
};

}  // namespace game
