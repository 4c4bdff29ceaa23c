// A headless scene with one canvas and a recording painter, and helpers that drive the pointer
// the way the platform does: set the input, run a frame, clear the frame's edges.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/RecordingPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRenderer.h"
#include "support/SourceAssets.h"

namespace ui_test {

using namespace engine;

inline const FontSet& Fonts() {
    static const std::unique_ptr<FontSet> fonts = FontSet::LoadDefault(testing_support::SourceAssetsFolder());
    return *fonts;
}

// A 540 x 960 window over a 1080 x 1920 reference: one window pixel per two reference pixels.
struct UiFixture : ::testing::Test {
    Scene scene;
    UiBuilder ui{scene};
    Canvas& canvas = ui.Canvas("Canvas");
    GameObject& root = canvas.gameObject();
    RecordingPainter painter{Fonts()};

    UiFixture() {
        scene.display.width = 540;
        scene.display.height = 960;
    }

    void Step() {
        scene.Frame(1.0f / 60);
        scene.input.BeginFrame();
    }
    void Press(Vec2 at) {
        scene.input.PressPointer(at);
        Step();
    }
    void MoveTo(Vec2 to) {
        scene.input.MovePointer(to);
        Step();
    }
    void Release(Vec2 at) {
        scene.input.MovePointer(at);
        scene.input.ReleasePointer();
        Step();
    }
    void Click(Vec2 at) {
        Press(at);
        Release(at);
    }
    const std::vector<RecordingPainter::Call>& Draw() {
        painter.Clear();
        UiRenderer::Draw(scene, painter);
        return painter.calls();
    }
};

}  // namespace ui_test
