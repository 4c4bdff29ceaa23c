// Brings the program up. Its Begin hook runs before any other component's first step or frame:
// it fills every manager's class-wide slot from its references, blacks out the screen, creates
// the object pools, reads the saved progress, sets up the managers and then, by its start type,
// opens the main menu or starts a level at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class ObjectPool;
class Scene;
class TextLabel;
}  // namespace engine

namespace game {

class GameManager;
class GameSettings;
class EffectManager;
class SoundManager;
class SaveLoadManager;
class SettingsScreen;
class UI;
class CameraHolder;
class Cam;

class Loader final : public engine::Component {
public:
    // Authored as a 32-bit value in the scene data.
    enum class StartType : std::int32_t {
        Normal = 0,         // SwitchToMainMenu
        DoNothing = 1,      // nothing further; the screen stays black
        StartGameplay = 2,  // StartGame without preparing a level (developer path)
    };

    // One pool the start-up creates: its registered template name and how many instances.
    struct PoolSize {
        std::string name;
        int size = 0;  // >= 0
    };

    StartType startType = StartType::Normal;
    bool loadPreferences = true;
    GameManager* gameManager = nullptr;
    GameSettings* _gameSettings = nullptr;
    EffectManager* _effectManager = nullptr;
    SoundManager* soundManager = nullptr;
    SaveLoadManager* saveLoadManager = nullptr;
    engine::ObjectPool* objectPool = nullptr;
    std::vector<PoolSize> poolSizes;
    SettingsScreen* settingsScreen = nullptr;
    UI* ui = nullptr;
    CameraHolder* _camHolder = nullptr;
    Cam* _cam = nullptr;
    engine::TextLabel* _console = nullptr;

    // The start-up sequence, once.
    void Begin() override;
    // Copies the references into the managers' class-wide slots.
    void SetupManagersLinks();
    // Re-links from the loader found in `scene`; one warning line and nothing else without one.
    static void SetupLinks(engine::Scene& scene);
    // Empties the class-wide slots. They outlive the scene they point into: a holder that
    // destroys its scene clears them so the next scene cannot reach into it before its own
    // start-up fills them again (tests, tools and benchmarks build many scenes in one process).
    static void ClearManagersLinks();
};

}  // namespace game
