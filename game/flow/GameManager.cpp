#include "game/flow/GameManager.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/camera/CameraHolder.h"
#include "game/flow/SaveLoadManager.h"
#include "game/flow/VelmoraAnalytics.h"
#include "game/level/Box.h"
#include "game/level/Level.h"
#include "game/level/Wall.h"
#include "game/truck/Player.h"

namespace game {

GameManager* GameManager::instance = nullptr;

void GameManager::InitialSetup() {
    engine::Display& display = scene().display;
    display.targetFrameRate = 60;
    display.vSyncCount = 0;
    Wall::sign = 1;
}

void GameManager::SwitchToMainMenu() {
    engine::Scene& world = scene();
    world.tweens.CancelAll();
    world.time.timeScale = 1;

    // The colour first: the level is built in it and the truck wears it.
    SelectFirstColor();
    level->Initialize();
    player->InitializeAtStart();

    // The rig is placed while free and only then hung under the rotator, so its start pose is
    // in world terms and it rides with the truck from here on.
    CameraHolder& rig = *CameraHolder::instance;
    rig.target = &player->transform();
    rig.gameObject().SetParent(nullptr, true);
    rig.SetToInitialExcess();
    rig.state = CameraHolder::State::None;
    player->camRotator->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    rig.gameObject().SetParent(&player->camRotator->gameObject(), true);

    state = ApplicationState::Menu;
}

void GameManager::SelectFirstColor() {
    const int index = engine::Random::Global().Range(0, static_cast<int>(allGameColors.size()));
    player->ApplyGameColor(allGameColors[static_cast<std::size_t>(index)]);
    level->lastColor = player->gameColor;
}

void GameManager::StartGame() {
    scene().time.timeScale = 1;
    // Whatever the flow was doing (a victory, a defeat, a start or a return) is abandoned here.
    StopAllRoutines();
    scene().tweens.CancelAll();
    StartRoutine(StartingGame());
}

engine::Routine GameManager::StartingGame() {
    state = ApplicationState::Animation;
    scores = 0;
    newRecord = false;
    multiplier = 1;

    co_await engine::NextFrame();

    player->StartMove();
    state = ApplicationState::Gameplay;
    gameplayStage = GameplayStage::GoingAlongRoad;
    VelmoraAnalytics::OnLevelStarted(levelIndex);
    StopRoutine(checkingRoutine);
    checkingRoutine = StartRoutine(CheckingGameplay());
}

void GameManager::RestartGame() { StartGame(); }

void GameManager::PauseGame() { scene().time.timeScale = 0; }

void GameManager::ResumeGame() { scene().time.timeScale = 1; }

void GameManager::SwitchToMainMenuFromGame() {
    scene().time.timeScale = 1;
    StartRoutine(_SwitchToMainMenuAfterFade(kFadeOutFromPause));
}

void GameManager::SwitchToMainMenuAfterGame() { StartRoutine(_SwitchToMainMenuAfterFade(kFadeOutAfterGame)); }

engine::Routine GameManager::_SwitchToMainMenuAfterFade(float fadeSeconds) {
    co_await engine::WaitSeconds(fadeSeconds);
    SwitchToMainMenu();
}

Box* GameManager::CreateBox(BoxSizeType /*sizeType*/) { return scene().pool.Take<Box>("Box"); }

void GameManager::Debug_ResetAll() {
    SaveLoadManager::instance->DeleteGameData();
    SaveLoadManager::instance->Save();
}

}  // namespace game
