// The frame-rate counter, drawn in the overlay pass in green across the full width of the
// window, its top edge 100 pixels above the bottom: "60 fps", or " 60 fps (16.7 ms)" with
// showMilliseconds. The frame time is an exponential moving average of the unscaled frame time
// (weight 0.1 on the newest frame), so it keeps running while the game is paused. It starts at
// 0, so the counter starts high: ten times the true rate after one frame, still about 11 %
// too high after 22 frames.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Painter2D.h"

namespace game {

class FPSDisplay final : public engine::Component {
public:
    // Weight of the newest frame in the moving average.
    static constexpr float kSmoothing = 0.1f;
    // The label's top edge lies this many pixels above the bottom of the window.
    static constexpr int kBottomOffset = 100;

    bool showMilliseconds = false;  // authored: also show the frame time
    float deltaTime = 0;            // smoothed frame time, seconds

    void FrameUpdate() override;
    void DrawOverlay(engine::Overlay& overlay) override;

    // The counter's text for the current average, in the device's number culture.
    std::string Text() const;
    // Line height of the text for a window `height` pixels tall: 3 % of it, truncated.
    static int FontSize(int height);
    // Where the label goes in a `width` x `height` window (pixels, origin top-left).
    static engine::Rect LabelRect(int width, int height);
};

}  // namespace game
