// A player the program can stand in for: before each frame of a running level it looks at the
// scene and writes only the pointer input a player's finger makes (scene.input.PressPointer,
// MovePointer, ReleasePointer). The menus around the level are BotPlayer's.
#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace engine {
class Scene;
}

namespace game {

class Bot {
public:
    // The names Make knows, as the command line spells them.
    static constexpr std::array<std::string_view, 2> kNames = {"greedy", "idle"};

    virtual ~Bot() = default;

    // Once before each frame while a level is started, played or ended.
    virtual void Drive(engine::Scene& scene) = 0;

    // A new bot by name; nullptr for a name not in kNames.
    static std::unique_ptr<Bot> Make(std::string_view name);
};

}  // namespace game
