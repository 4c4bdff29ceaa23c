#include "UiFixture.h"

using namespace ui_test;

namespace {

// Reference rects are twice the window pixels here: a 200 x 200 button centred in the canvas
// covers window pixels 220..320 x 430..530.
constexpr Vec2 kCentre{270, 480};
constexpr Vec2 kElsewhere{40, 40};

Anchors CentredSquare() { return Anchors::At({0.5f, 0.5f}, {200, 200}); }

struct UiInputTest : UiFixture {
    Button& button = ui.Button(root, "Button", CentredSquare(), Color::White());
    int clicks = 0;

    UiInputTest() { button.onClick.AddListener([this] { ++clicks; }); }
};

}  // namespace

TEST_F(UiInputTest, TopmostRaycastTargetFollowsDrawOrderAndSortOrder) {
    Image& under = ui.Panel(root, "Under", CentredSquare(), Color::White());
    Image& over = ui.Panel(root, "Over", CentredSquare(), Color::White());
    Image& child = ui.Panel(under.gameObject(), "Child", Anchors::Fill(), Color::White());
    EXPECT_EQ(UiInput::Raycast(scene, kCentre).graphic, &over);  // the later sibling draws on top

    over.raycastTarget = false;
    EXPECT_EQ(UiInput::Raycast(scene, kCentre).graphic, &child);  // children draw over their parent

    child.gameObject().SetActive(false);
    EXPECT_EQ(UiInput::Raycast(scene, kCentre).graphic, &under);

    // Sort order, not creation order, puts one canvas over another.
    Canvas& top = ui.Canvas("Top", {1080, 1920}, 0, 1);
    Image& topImage = ui.Panel(top.gameObject(), "TopImage", Anchors::Fill(), Color::White());
    canvas.sortOrder = 2;
    EXPECT_EQ(UiInput::Raycast(scene, kCentre).graphic, &under);
    canvas.sortOrder = 0;
    EXPECT_EQ(UiInput::Raycast(scene, kCentre).graphic, &topImage);
    EXPECT_FALSE(UiInput::Raycast(scene, {-5, 480}));
}

TEST_F(UiInputTest, ButtonClicksOnlyWhenReleasedOverItself) {
    Click(kCentre);
    EXPECT_EQ(clicks, 1);

    Press(kCentre);
    EXPECT_TRUE(button.isPressed());
    MoveTo(kElsewhere);
    Release(kElsewhere);
    EXPECT_EQ(clicks, 1);  // dragged off before letting go
    EXPECT_FALSE(button.isPressed());

    Press(kElsewhere);
    Release(kCentre);
    EXPECT_EQ(clicks, 1);  // the press began elsewhere

    Press(kCentre);
    ui.Panel(root, "Cover", CentredSquare(), Color::White());
    Release(kCentre);
    EXPECT_EQ(clicks, 1);  // released over something drawn on top of it

    // Press and release inside one frame still count, in that order.
    Image& cover = *scene.Find("Cover")->GetComponent<Image>();
    cover.raycastTarget = false;
    scene.input.PressPointer(kCentre);
    scene.input.ReleasePointer();
    Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, FullScreenBlockerTakesThePressButGameCodeStillSeesThePointer) {
    GameObject& blocker = ui.Panel(root, "Blocker", Anchors::Fill(), Color::Clear()).gameObject();
    Click(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(scene.FindComponent<UiInput>()->pressStartedOnUi());

    scene.input.PressPointer(kCentre);
    Step();
    EXPECT_TRUE(scene.input.pointer.held);  // the UI consumes nothing
    Release(kCentre);

    blocker.SetActive(false);
    Click(kCentre);
    EXPECT_EQ(clicks, 1);
    Click(kElsewhere);
    EXPECT_FALSE(scene.FindComponent<UiInput>()->pressStartedOnUi());
}

TEST_F(UiInputTest, PressOnAChildGraphicGoesToTheControlAboveIt) {
    TextLabel& label = ui.Label(button.gameObject(), "Text", Anchors::Fill(), "OK", 40, Color::Black());
    label.raycastTarget = true;
    Click(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, InactiveOrDisabledControlsTakeNoInput) {
    button.gameObject().SetActive(false);
    Click(kCentre);
    EXPECT_EQ(clicks, 0);
    button.gameObject().SetActive(true);

    Press(kCentre);
    button.gameObject().SetActive(false);  // the screen closes while the finger is down
    button.gameObject().SetActive(true);
    Release(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isPressed());

    button.SetInteractable(false);
    Click(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.targetGraphic->tint(), button.disabledTint);
}

TEST_F(UiInputTest, CanvasGroupLetsPressesThroughOrBlocksThemWithoutActing) {
    GameObject& screen = ui.Node(root, "Screen", Anchors::Fill()).gameObject();
    CanvasGroup& group = screen.AddComponent<CanvasGroup>();
    Button& upper = ui.Button(screen, "Upper", CentredSquare(), Color::White());
    int upperClicks = 0;
    upper.onClick.AddListener([&] { ++upperClicks; });

    Click(kCentre);
    EXPECT_EQ(upperClicks, 1);

    group.interactable = false;  // still covers the button below, but does nothing
    Click(kCentre);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(clicks, 0);

    group.blocksRaycasts = false;  // a fader over the menu: presses pass straight through
    Click(kCentre);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, PressEventsAndTintFollowTheFinger) {
    std::vector<std::string> events;
    button.onPointerDown.AddListener([&](Vec2) { events.push_back("down"); });
    button.onPointerUp.AddListener([&](Vec2 at) { events.push_back(at == kElsewhere ? "up elsewhere" : "up"); });

    Press(kCentre);
    EXPECT_EQ(button.targetGraphic->tint(), button.pressedTint);
    Release(kElsewhere);
    EXPECT_EQ(button.targetGraphic->tint(), button.normalTint);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up elsewhere"}));
}

TEST_F(UiInputTest, AListenerMayCloseTheScreenOfItsButton) {
    button.onClick.AddListener([this] { button.gameObject().SetActive(false); });
    Click(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene.FindComponent<UiInput>()->pressed(), nullptr);
}
