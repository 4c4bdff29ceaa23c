#include "game/flow/Loader.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Scene.h"
#include "game/camera/Cam.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/SaveLoadManager.h"
#include "game/ui/SecretMenu.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/UI.h"

namespace game {

// The order carries the dependencies: the slots come before every other step; the saved values
// are in place before the flow and the settings screen read them; the pools exist before the
// main-menu switch builds the first level from them.
void Loader::Begin() {
    SetupManagersLinks();
    ui->SetupLinks();
    // Nothing of the scene shows while it is prepared.
    UI::FadeScreenImmediately();
    for (const PoolSize& pool : poolSizes) objectPool->CreatePool(pool.name, pool.size);
    if (loadPreferences) SaveLoadManager::instance->Load();
    GameManager::instance->InitialSetup();
    GameSettings::instance->SetupCultureInfo();
    UI::secretMenu->InitialSetup();
    settingsScreen->InitialSetup();
    SoundManager::instance->InitialSetup();

    switch (startType) {
        case StartType::StartGameplay: GameManager::instance->StartGame(); break;
        case StartType::Normal: GameManager::instance->SwitchToMainMenu(); break;
        case StartType::DoNothing: break;
    }
}

void Loader::SetupManagersLinks() {
    GameManager::instance = gameManager;
    GameSettings::instance = _gameSettings;
    EffectManager::instance = _effectManager;
    SoundManager::instance = soundManager;
    SaveLoadManager::instance = saveLoadManager;
    SettingsScreen::instance = settingsScreen;
    UI::instance = ui;
    CameraHolder::instance = _camHolder;
    Cam::instance = _cam;
}

void Loader::ClearManagersLinks() {
    GameManager::instance = nullptr;
    GameSettings::instance = nullptr;
    EffectManager::instance = nullptr;
    SoundManager::instance = nullptr;
    SaveLoadManager::instance = nullptr;
    SettingsScreen::instance = nullptr;
    UI::instance = nullptr;
    CameraHolder::instance = nullptr;
    Cam::instance = nullptr;
}

void Loader::SetupLinks(engine::Scene& scene) {
    Loader* loader = scene.FindComponent<Loader>();
    if (!loader) {
        engine::Log::Error("WARNING: Loader is not found.");
        return;
    }
    loader->SetupManagersLinks();
    loader->ui->SetupLinks();
}

}  // namespace game
