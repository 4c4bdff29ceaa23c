#include "UiFixture.h"

using namespace ui_test;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

}  // namespace

using RectTransformLayout = UiFixture;

// Reference 1080 x 1920, width matched: a 540 x 960 window halves everything; a taller
// 1080 x 2400 window keeps the scale and gives the root rect the extra height.
TEST_F(RectTransformLayout, AnchorsAndPivotResolveToPixelsAtTwoWindowSizes) {
    struct Case {
        const char* name;
        Anchors anchors;
        Rect small, tall;
    };
    const Case cases[] = {
        {"centred", Anchors::At({0.5f, 0.5f}, {200, 100}), {220, 455, 100, 50}, {440, 1150, 200, 100}},
        {"inset fill", Anchors::Fill(40), {20, 20, 500, 920}, {40, 40, 1000, 2320}},
        {"bottom centre, raised", Anchors::At({0.5f, 1}, {400, 140}, {0, -100}), {170, 840, 200, 70}, {340, 2160, 400, 140}},
        {"top bar", Anchors::Span({0, 0}, {1, 0.1f}), {0, 0, 540, 96}, {0, 0, 1080, 240}},
        {"top-left pivot", {.min = {0, 0}, .max = {0, 0}, .pivot = {0, 0}, .position = {10, 20}, .size = {50, 60}},
         {5, 10, 25, 30}, {10, 20, 50, 60}},
        {"row narrower than parent", {.min = {0, 0.5f}, .max = {1, 0.5f}, .pivot = {0.5f, 0.5f}, .position = {0, 0}, .size = {-100, 80}},
         {25, 460, 490, 40}, {50, 1160, 980, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& element = ui.Node(root, c.name, c.anchors);
        scene.display = {.width = 540, .height = 960};
        ExpectRect(element.PixelRect(), c.small);
        scene.display = {.width = 1080, .height = 2400};
        ExpectRect(element.PixelRect(), c.tall);
    }
}

TEST_F(RectTransformLayout, LocalScaleShrinksTheElementAndItsChildrenAboutItsPivot) {
    RectTransform& panel = ui.Node(root, "Panel", Anchors::At({0.5f, 0.5f}, {400, 400}));
    RectTransform& filler = ui.Node(panel.gameObject(), "Filler", Anchors::Fill());
    RectTransform& corner = ui.Node(panel.gameObject(), "Corner", Anchors::At({0, 0}, {100, 100}));
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});

    ExpectRect(panel.PixelRect(), {220, 430, 100, 100});
    ExpectRect(filler.PixelRect(), {220, 430, 100, 100});
    ExpectRect(corner.PixelRect(), {220, 430, 25, 25});

    panel.transform().SetLocalScale({0, 0, 1});  // a pop-in's first frame: nothing to hit
    EXPECT_FALSE(panel.PixelRect().Contains({270, 480}));
}

TEST_F(RectTransformLayout, ScaleFactorBlendsWidthAndHeightOnALogScale) {
    struct Case {
        int width, height;
        float match, factor;
    };
    const Case cases[] = {
        {1080, 1080, 0, 1},          // width matches the reference
        {1080, 1080, 1, 0.5625f},    // 1080 / 1920
        {1080, 1080, 0.5f, 0.75f},   // the geometric mean of the two
        {540, 960, 0.3f, 0.5f},      // same aspect as the reference: any blend agrees
        {0, 0, 0.5f, 1},             // no window yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        scene.display = {.width = c.width, .height = c.height};
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-5f);
    }
    scene.display = {.width = 1080, .height = 1080};
    canvas.matchWidthOrHeight = 1;
    ExpectRect(canvas.PixelRect(), {0, 0, 1080, 1080});  // the root always covers the window
}
