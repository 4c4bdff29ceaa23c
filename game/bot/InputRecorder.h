// Writes down, frame by frame, the input each frame of the scene saw (as the platform or a bot
// left it before the frame), with the seed and the starting progress, into an InputRecording,
// and hands the recording over when the scene quits. It reads the input and changes nothing.
//
// Add it to a built scene before its first frame: its Begin then follows the loader's start-up,
// so the progress it captures is the one the start-up loaded.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "game/bot/InputRecording.h"
#include "game/scene/GameSceneContext.h"

namespace game {

class InputRecorder final : public engine::Component {
public:
    using Finished = std::function<void(const InputRecording&)>;

    // `seed`: what the random source was seeded with before the first frame.
    void Setup(const SceneLinks& sceneLinks, std::uint64_t seed, Finished whenFinished);

    void Begin() override;
    void FrameUpdate() override;
    void OnQuit() override;

    const InputRecording& recording() const { return recording_; }

private:
    void Add(InputRecording::EventType type);
    void RecordPointer(const engine::PointerState& pointer);
    void RecordKeys(const engine::Input& input);

    SceneLinks links;
    Finished finished;
    InputRecording recording_;
    engine::PointerState lastPointer;  // as the previous frame left it
    std::array<bool, static_cast<std::size_t>(engine::Key::Count)> lastKeys{};
    float lastFrameTime = 0;
    int lastWidth = 0, lastHeight = 0;
    bool handedOver = false;
};

}  // namespace game
