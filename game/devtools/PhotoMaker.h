// Developer screenshots of the main camera's view (the 3D scene only, no UI). Space saves
// "Screenshot_<width>x<height>_<n>.png" into the app data folder, where n counts from 1 each
// time the component becomes active and goes up after each capture; R starts it at 1 again,
// so later captures overwrite earlier files of the same size. When `photo` is set, each
// capture is also shown on it as a sprite at kPixelsPerUnit texture pixels per world unit.
//
// Without a renderer (headless) there is nothing to read back: a capture is a black texture of
// the asked size, said in one log line, and it is still named, counted and saved, so the rules
// above hold in every backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Painter2D.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace game {

class PhotoMaker final : public engine::Component {
public:
    static constexpr float kPixelsPerUnit = 100;

    engine::SpriteRenderer* photo = nullptr;   // optional: shows the last capture
    std::int32_t c = 1;                        // number of the next file
    engine::Camera* mainCamera = nullptr;      // authored: the view that is captured

    void OnActivated() override { c = 1; }
    // Space: log "Space", MakePhoto, then count up. Otherwise R: log "R", back to 1.
    void FrameUpdate() override;

    // Captures the whole screen, logs its size, shows it on `photo` when set, saves the PNG.
    void MakePhoto();
    // The main camera's view of `rc` (pixels, origin top-left) of a screen-sized frame, as a
    // new opaque texture of rc's size with point filtering.
    std::shared_ptr<engine::Texture> CaptureSample(const engine::Rect& rc);
    // The whole screen.
    std::shared_ptr<engine::Texture> CaptureSample();

    // "Screenshot_1080x1920_3.png": the size printed without a fraction when whole, the counter
    // as its digits only (0 gives none).
    static std::string ScreenshotFileName(float width, float height, std::int32_t counter);
};

}  // namespace game
