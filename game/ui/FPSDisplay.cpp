/*
 * Keeps a smoothed frame time and prints its inverse as the frame rate. FrameUpdate alone changes
 * the average; the overlay pass only reads it.
 */
#include "game/ui/FPSDisplay.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/ui/Overlay.h"
#include "game/flow/NumberCulture.h"

namespace game {

// Each frame closes a tenth of the gap: from 0, steady 0.02 s frames give 0.002, then 0.0038.
void FPSDisplay::FrameUpdate() { deltaTime += (scene().time.unscaledDeltaTime - deltaTime) * kSmoothing; }

void FPSDisplay::DrawOverlay(engine::Overlay& overlay) {
    const int height = overlay.height();
    overlay.Label(LabelRect(overlay.width(), height), Text(), static_cast<float>(FontSize(height)),
                  engine::Color(0, 1, 0, 1), engine::TextAlign::MiddleLeft);
}

std::string FPSDisplay::Text() const {
    // Before the first frame the average is 0 and the rate is infinite; it is shown as such.
    const float fps = 1.0f / deltaTime;
    const NumberCulture& culture = NumberCulture::Current();
    if (showMilliseconds)
        return fmt::format(" {} fps ({} ms)", culture.FormatFixed(fps, 0), culture.FormatFixed(deltaTime * 1000.0f, 1));
    return fmt::format("{} fps", culture.FormatFixed(fps, 0));
}

// Integer arithmetic: 1080 gives 32 and 720 gives 21, while a height below 34 gives 0.
int FPSDisplay::FontSize(int height) { return height * 3 / 100; }

engine::Rect FPSDisplay::LabelRect(int width, int height) {
    return {0, static_cast<float>(height - kBottomOffset), static_cast<float>(width),
            static_cast<float>(FontSize(height))};
}

}  // namespace game
