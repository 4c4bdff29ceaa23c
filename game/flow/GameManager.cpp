/*
 * Moves the game between the main menu and a running level. SwitchToMainMenu builds the level
 * behind a black screen, and StartGame builds one itself only when it comes from neither Menu nor
 * None. Waiting is left to routines: StartingGame spans one frame and then launches
 * CheckingGameplay, and the fade routine ends in SwitchToMainMenu. All of them lean on state, the
 * time scale and the managers' class-wide slots, which must be filled before the first call.
 */
#include "game/flow/GameManager.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/Cam.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/SaveLoadManager.h"
#include "game/flow/VelmoraAnalytics.h"
#include "game/level/Box.h"
#include "game/level/Level.h"
#include "game/level/Wall.h"
#include "game/truck/Player.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UI.h"

namespace game {

GameManager* GameManager::instance = nullptr;

void GameManager::InitialSetup() {
    Cam::instance->CalculateVariables();
    engine::Display& display = scene().display;
    display.targetFrameRate = 60;
    display.vSyncCount = 0;
    Wall::sign = 1;
}

void GameManager::SwitchToMainMenu() {
    engine::Scene& world = scene();
    UI::FadeScreenImmediately();
    // Goes before the time scale is reset, since a slow-motion tween left from the final collision
    // would go on overwriting the 1 set below.
    world.tweens.CancelAll();
    UI::CloseAllScreen();
    world.time.timeScale = 1;
    StopConfetti();
    UI::mainMenu->gameObject().SetActive(true);
    UI::mainMenu->Initialize();
    PrepareLevel();
    UI::UnblockScreen();
    // Leaving Gameplay lets a checking loop end at its next pass, and StartGame now takes the
    // prepared level as it stands.
    state = ApplicationState::Menu;
    UI::UnfadeScreen(kMenuFadeIn);
}

void GameManager::StopConfetti() {
    engine::ParticleSystem& confetti = *EffectManager::instance->confetti;
    confetti.Stop(true);
    confetti.gameObject().SetActive(false);
}

void GameManager::PrepareLevel() {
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
    // The rotator is reset while the rig is detached, so this turn does not move the rig out of
    // its start pose.
    player->camRotator->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    rig.gameObject().SetParent(&player->camRotator->gameObject(), true);
}

void GameManager::SelectFirstColor() {
    // The list must not be empty, because the drawn index is used unchecked; with four colours it
    // has to fall within 0 to 3.
    const int index = engine::Random::Global().Range(0, static_cast<int>(allGameColors.size()));
    player->ApplyGameColor(allGameColors[static_cast<std::size_t>(index)]);
    // Read back from the player, so ApplyGameColor has to run first.
    level->lastColor = player->gameColor;
    EffectManager::instance->SetEnvironmentColor(*player->gameColor);
}

void GameManager::StartGame() {
    // A restart from the pause screen arrives with scale 0, and the flow's waits count game time,
    // so they would never end.
    scene().time.timeScale = 1;
    // Whatever the flow was doing (a victory, a defeat, a start or a return) is abandoned here.
    StopAllRoutines();
    scene().tweens.CancelAll();
    // None is the developer start straight into play, on whatever the scene holds.
    if (state != ApplicationState::Menu && state != ApplicationState::None) {
        StopConfetti();
        PrepareLevel();
    }
    StartRoutine(StartingGame());
}

engine::Routine GameManager::StartingGame() {
    // During this state OnBackground does not pause and FinishWithDefeat returns at once.
    state = ApplicationState::Animation;
    UI::BlockScreen();
    UI::CloseAllScreen();
    scores = 0;
    newRecord = false;
    multiplier = 1;

    co_await engine::NextFrame();

    player->StartMove();
    SoundManager::instance->PlaySound(0, 1.0f);
    UI::inGameUI->gameObject().SetActive(true);
    UI::inGameUI->Initialize();
    // Must be set before CheckingGameplay starts, because its loop runs only while the state is
    // Gameplay.
    state = ApplicationState::Gameplay;
    gameplayStage = GameplayStage::GoingAlongRoad;
    VelmoraAnalytics::OnLevelStarted(levelIndex);
    StopRoutine(checkingRoutine);
    // SwitchToBoxFlyingStage later stops this check through the same handle and stores the finish
    // check in it.
    checkingRoutine = StartRoutine(CheckingGameplay());
}

void GameManager::RestartGame() { StartGame(); }

void GameManager::PauseGame() {
    UI::pauseScreen->SetActive(true);
    SoundManager& sound = *SoundManager::instance;
    sound.PlaySound(sound.soundMagicSmall(), 1.0f);
    scene().time.timeScale = 0;
}

void GameManager::ResumeGame() {
    UI::pauseScreen->SetActive(false);
    scene().time.timeScale = 1;
}

bool GameManager::paused() const {
    return state == ApplicationState::Gameplay && UI::pauseScreen->activeSelf();
}

void GameManager::OnBackground() {
    if (state == ApplicationState::Gameplay && !paused()) PauseGame();
}

void GameManager::FrameUpdate() {
    scene().display.keepAwake = state == ApplicationState::Gameplay && !paused();
}

void GameManager::SwitchToMainMenuFromGame() {
    UI::pauseScreen->SetActive(false);
    // The fade wait counts game time and would never finish at the pause's scale of 0.
    scene().time.timeScale = 1;
    StartRoutine(_SwitchToMainMenuAfterFade(kFadeOutFromPause));
}

void GameManager::SwitchToMainMenuAfterGame() {
    UI::BlockScreen();
    StartRoutine(_SwitchToMainMenuAfterFade(kFadeOutAfterGame));
}

engine::Routine GameManager::_SwitchToMainMenuAfterFade(float fadeSeconds) {
    UI::FadeScreen(fadeSeconds);
    co_await engine::WaitSeconds(fadeSeconds);
    // Runs once the fade time has passed, 0.15 s from the pause or 0.333 s after a level, so the
    // rebuild stays hidden.
    SwitchToMainMenu();
}

Box* GameManager::CreateBox(BoxSizeType /*sizeType*/) {
    return scene().pool.Take<Box>("Box", [](Box& box) { box.InitializeInStack(); });
}

void GameManager::Debug_ResetAll() {
    SaveLoadManager::instance->DeleteGameData();
    SaveLoadManager::instance->Save();
}

}  // namespace game
