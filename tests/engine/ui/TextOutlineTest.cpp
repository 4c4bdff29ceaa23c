// Outlined text: a rim drawn under the letters, fading with them, in the UI and in the world.
#include "UiFixture.h"

#include "engine/render/FontAtlas.h"

using namespace ui_test;

namespace {

using Kind = RecordingPainter::Kind;
using TextOutline = UiFixture;

TEST_F(TextOutline, TheRimComesFirstScaledWithTheCanvasAndFadesWithTheLabel) {
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    TextLabel& label = ui.Label(root, "Title", Anchors::At({0, 0}, {400, 100}), "HUE", 80, {1, 1, 0, 1});
    label.outlineWidth = 8;
    label.outlineColor = {0, 0, 0.2f, 1};
    ui.Label(root, "Plain", Anchors::Fill(), "x", 40, Color::White());
    const auto& calls = Draw();
    ASSERT_EQ(calls.size(), 3u) << "one rim, for the outlined label only";
    EXPECT_EQ(calls[0].kind, Kind::TextOutline);
    EXPECT_EQ(calls[1].kind, Kind::Text);
    EXPECT_EQ(calls[0].text, "HUE");
    EXPECT_EQ(calls[0].rect, calls[1].rect);
    EXPECT_FLOAT_EQ(calls[0].pixelSize, calls[1].pixelSize);
    EXPECT_FLOAT_EQ(calls[0].outlinePixels, 4) << "8 reference pixels on a half-size window";
    EXPECT_EQ(calls[0].color, (Color{0, 0, 0.2f, 0.5f}));
    EXPECT_EQ(calls[1].color, (Color{1, 1, 0, 0.5f}));
    EXPECT_EQ(calls[2].kind, Kind::Text);
}

TEST(FontAtlasOutline, TheEdgeShiftGrowsWithTheRimUpToTheBakedSpread) {
    EXPECT_EQ(FontAtlas::OutlineThresholdShift(0, 40), 0);
    const float thin = FontAtlas::OutlineThresholdShift(1, 56);  // one baked pixel
    EXPECT_NEAR(thin, 128.0f / FontAtlas::kSpread / 255, 1e-6f);
    EXPECT_NEAR(FontAtlas::OutlineThresholdShift(2, 112), thin, 1e-6f) << "the same share of a bigger size";
    EXPECT_FLOAT_EQ(FontAtlas::OutlineThresholdShift(40, 56), 0.45f) << "never past the baked distance";
}

}  // namespace
