#include "UiFixture.h"

#include "engine/ui/Overlay.h"

using namespace ui_test;

namespace {

using Kind = RecordingPainter::Kind;

std::vector<Color> Colors(const std::vector<RecordingPainter::Call>& calls) {
    std::vector<Color> out;
    for (const auto& c : calls) out.push_back(c.color);
    return out;
}

// Draws a label in the overlay pass, as a frame-rate counter would.
struct OverlayLabel final : Component {
    void DrawOverlay(Overlay& overlay) override {
        overlay.Label({0, static_cast<float>(overlay.height() - 100), static_cast<float>(overlay.width()), 28}, "60 fps",
                      28, {0, 1, 0, 1}, TextAlign::MiddleLeft);
    }
};

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

}  // namespace

using UiRendererTest = UiFixture;

TEST_F(UiRendererTest, DrawsParentsThenChildrenInOrderAndCanvasesBySortOrder) {
    Canvas& front = ui.Canvas("Front", {1080, 1920}, 0, 5);
    ui.Panel(front.gameObject(), "OnTop", Anchors::Fill(), kBlue);
    Image& parent = ui.Panel(root, "Parent", Anchors::Fill(), kRed);
    ui.Panel(parent.gameObject(), "Child", Anchors::Fill(), kGreen);
    ui.Panel(root, "Sibling", Anchors::Fill(), Color::White());
    EXPECT_EQ(Colors(Draw()), (std::vector<Color>{kRed, kGreen, Color::White(), kBlue}));

    front.sortOrder = -1;
    EXPECT_EQ(Colors(Draw()), (std::vector<Color>{kBlue, kRed, kGreen, Color::White()}));
}

TEST_F(UiRendererTest, InactiveObjectsAndDisabledGraphicsAreNotDrawn) {
    Image& parent = ui.Panel(root, "Parent", Anchors::Fill(), kRed);
    Image& child = ui.Panel(parent.gameObject(), "Child", Anchors::Fill(), kGreen);
    ui.Panel(root, "Other", Anchors::Fill(), kBlue);

    parent.gameObject().SetActive(false);
    EXPECT_EQ(Colors(Draw()), (std::vector<Color>{kBlue}));  // the child goes with its parent

    parent.gameObject().SetActive(true);
    child.SetEnabled(false);
    EXPECT_EQ(Colors(Draw()), (std::vector<Color>{kRed, kBlue}));

    canvas.gameObject().SetActive(false);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(UiRendererTest, CanvasGroupAlphasMultiplyDownTheTree) {
    GameObject& screen = ui.Node(root, "Screen", Anchors::Fill()).gameObject();
    CanvasGroup& outer = screen.AddComponent<CanvasGroup>();
    Image& panel = ui.Panel(screen, "Panel", Anchors::Fill(), {1, 1, 1, 0.8f});
    panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    ui.Panel(root, "Outside", Anchors::Fill(), kRed);

    outer.alpha = 0.5f;
    const auto& calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(calls[0].color.a, 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(calls[1].color.a, 1);  // not under the groups

    outer.alpha = 0;  // a faded-out screen is skipped whole
    EXPECT_EQ(Colors(Draw()), (std::vector<Color>{kRed}));
}

TEST_F(UiRendererTest, ImagesAndLabelsScaleWithTheCanvas) {
    Image& image = ui.Panel(root, "Rounded", Anchors::At({0, 0}, {400, 200}), kRed, 40);
    TextLabel& label = ui.Label(image.gameObject(), "Text", Anchors::Fill(), "SCORE 12", 80, Color::White(),
                                TextAlign::UpperRight);
    label.wrap = true;
    const auto& calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, Kind::Rect);
    EXPECT_EQ(calls[0].rect, (Rect{0, 0, 200, 100}));
    EXPECT_FLOAT_EQ(calls[0].cornerRadius, 20);
    EXPECT_EQ(calls[1].kind, Kind::Text);
    EXPECT_EQ(calls[1].text, "SCORE 12");
    EXPECT_EQ(calls[1].rect, (Rect{0, 0, 200, 100}));
    EXPECT_FLOAT_EQ(calls[1].pixelSize, 40);
    EXPECT_EQ(calls[1].align, TextAlign::UpperRight);
    EXPECT_TRUE(calls[1].wrap);
}

TEST_F(UiRendererTest, BoldLabelsLeaveThePainterRegularAndLongTextShrinksToFit) {
    TextLabel& title = ui.Label(root, "Title", Anchors::At({0, 0}, {400, 100}), "HIGH SCORES: 1234", 80, kRed);
    title.bold = true;
    title.minFontSize = 10;
    ui.Label(root, "Plain", Anchors::Fill(), "x", 40, kRed);
    const auto& calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].weight, FontWeight::Bold);
    EXPECT_EQ(calls[1].weight, FontWeight::Regular);
    EXPECT_LT(calls[0].pixelSize, 40);  // 40 window pixels would run past the 200-pixel rect
    EXPECT_GE(calls[0].pixelSize, 5);
    painter.SetFontWeight(FontWeight::Bold);
    EXPECT_LE(painter.MeasureText(calls[0].text, calls[0].pixelSize, 0).x, 200 * 1.01f);
}

TEST_F(UiRendererTest, OverlayLabelsComeAfterEveryCanvasAtTheGivenRect) {
    scene.display = {.width = 1080, .height = 2400};
    ui.Panel(root, "Panel", Anchors::Fill(), kRed);
    GameObject& counter = scene.CreateObject("Counter");
    counter.AddComponent<OverlayLabel>();
    Step();

    const auto& calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].color, kRed);
    EXPECT_EQ(calls[1].text, "60 fps");
    EXPECT_EQ(calls[1].rect, (Rect{0, 2300, 1080, 28}));
    EXPECT_EQ(calls[1].align, TextAlign::MiddleLeft);

    counter.SetActive(false);
    EXPECT_EQ(Draw().size(), 1u);
}
