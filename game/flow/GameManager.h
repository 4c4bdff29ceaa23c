// The game flow: the application state (menu, level start, play, victory, defeat), the stage of
// the running level, the scores of the level and the progress kept between runs (level index,
// best score). The level is prepared on every switch to the main menu, so the next level already
// stands behind the menu; StartGame only sets it rolling.
//
// The level run (the building-ahead check, the stage changes, the final slow motion, victory
// and defeat) lives in GameManagerLevelRun.cpp. Every wait counts game time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class Player;
class Level;
class LevelBuildPattern;
class Box;
struct GameColor;
enum class BoxSizeType : std::uint8_t;

class GameManager final : public engine::Component {
public:
    enum class ApplicationState : std::uint8_t {
        None = 0,       // before the first switch to the main menu
        Menu = 1,       // main menu shown, the level prepared behind it
        Animation = 2,  // a level is being started (one frame)
        Gameplay = 3,   // driving, the finish run and the flight of the boxes
        Victory = 4,
        Defeat = 5,
    };
    enum class GameplayStage : std::uint8_t { GoingAlongRoad = 0, TappingAtSpeedArrows = 1, FlyingBoxes = 2 };
    enum class DefeatReason : std::uint8_t { None = 0, NoneBoxes = 1, HitObstacle = 2 };

    static GameManager* instance;

    ApplicationState state = ApplicationState::None;
    GameplayStage gameplayStage = GameplayStage::GoingAlongRoad;
    // Score of the current level, never below 0.
    std::int32_t scores = 0;
    // Score of the last won level after the multiplier.
    std::int32_t finalScores = 0;
    // Highest multiplier zone reached in the current level; 1 at the start of a level.
    float multiplier = 1;
    // Best final score ever (saved as "HighScores").
    std::int32_t highScores = 0;
    // The last won level set a new best score.
    bool newRecord = false;
    Player* player = nullptr;
    Level* level = nullptr;
    // Index into buildPatterns of the level to play (saved as "LevelIndex").
    std::int32_t levelIndex = 0;
    // The authored zone sequences, one per level; at least one.
    std::vector<LevelBuildPattern*> buildPatterns;
    // Every game colour, at least four different ones.
    std::vector<GameColor*> allGameColors;

    // Timings of the flow in seconds of game time, and how far ahead of the truck the road is
    // kept built, in world units.
    static constexpr float kCheckInterval = 0.25f;
    static constexpr float kBuildAheadDistance = 75;  // world units ahead of the truck
    static constexpr float kMenuFadeIn = 0.15f;
    static constexpr float kFadeOutFromPause = 0.15f;
    static constexpr float kFadeOutAfterGame = 0.333f;
    static constexpr float kFlightQuietTime = 3;  // victory once no zone was captured this long

    // The final score: the single-precision product truncated toward zero.
    static std::int32_t FinalScore(float multiplier, std::int32_t scores);

    // Camera metrics, frame pacing (60 per second, no vertical sync) and the first wall side.
    void InitialSetup();
    // Blacks out, rebuilds the level for levelIndex with a fresh start colour, places truck
    // and camera, shows the main menu and fades it in.
    void SwitchToMainMenu();
    // Abandons every routine of the flow and starts a level one frame later. A start from
    // anywhere but the main menu first prepares a fresh level as the menu switch does: the old
    // one may be used up (a truck resting against the final obstacle would never end it).
    void StartGame();
    void RestartGame();
    // Pause is not a state: the level stays in Gameplay with time scale 0.
    void PauseGame();
    void ResumeGame();
    bool paused() const;
    // A level in play pauses when the game goes to the background (a call, the home button, a
    // tab switch) and stays paused until the player resumes it.
    void OnBackground() override;
    // Keeps the screen awake while a level is driven, not on the menu or the pause screen.
    void FrameUpdate() override;
    // The way out of a paused level: fade out, then SwitchToMainMenu.
    void SwitchToMainMenuFromGame();
    // The way back after a finished level: block input, fade out, then SwitchToMainMenu.
    void SwitchToMainMenuAfterGame();
    // A random start colour for the truck, the level builder and the environment.
    void SelectFirstColor();
    // A box for the tower from the one pool "Box", whatever the size type: readied as a tower
    // box (Box::InitializeInStack) before it comes into play, so its collider never joins the
    // physics world only to leave it again.
    Box* CreateBox(BoxSizeType sizeType);
    // Deletes the old game-data record and saves every other key with its current value.
    void Debug_ResetAll();
    void ResetGameToDefault() {}
    void ClearWorld() {}
    void Debug_UnlockAll() {}

    // Level run: reported by the truck.
    void SwitchToAccelerationStage();
    void SwitchToBoxFlyingStage();
    // Ignored unless the state is Gameplay, so only the first cause of a level counts.
    void FinishWithDefeat(DefeatReason defeatReason);
    // Final score, record, next level index, then the victory sequence that ends with a save.
    void FinishWithVictory();

private:
    // The world part of the menu switch: start colour, level, truck and camera rig.
    void PrepareLevel();
    void StopConfetti();
    engine::Routine StartingGame();
    engine::Routine _SwitchToMainMenuAfterFade(float fadeSeconds);
    engine::Routine CheckingGameplay();
    engine::Routine CheckingFinishFly();
    engine::Routine _FinalCollisionAnimation();
    engine::Routine _Finishing_Defeat(DefeatReason defeatReason);
    engine::Routine _Finishing_Victory();

    engine::RoutineHandle checkingRoutine;
};

}  // namespace game
