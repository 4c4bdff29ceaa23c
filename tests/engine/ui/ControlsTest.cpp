#include "UiFixture.h"

using namespace ui_test;

namespace {

// A 1000 x 100 slider centred in the canvas spans window pixels 20..520 along x (y 455..505).
constexpr float kSliderLeft = 20, kSliderWidth = 500, kSliderY = 480;

}  // namespace

using ToggleTest = UiFixture;

TEST_F(ToggleTest, ClickFlipsAndNotifiesWhileSettingFromCodeCanStayQuiet) {
    Toggle& toggle = ui.Toggle(root, "Toggle", Anchors::At({0.5f, 0.5f}, {100, 100}), Color::White(), Color::Black(), false);
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    Click({270, 480});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(toggle.graphic->enabled());  // the checkmark shows the state
    Click({270, 480});
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.graphic->enabled());
    toggle.SetIsOn(true);  // no change, nothing to tell
    toggle.SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(toggle.graphic->enabled());
}

TEST_F(ToggleTest, SwitchKnobSitsAtTheEndThatShowsTheStateOverTheOnColour) {
    Toggle& toggle = ui.Switch(root, "Switch", Anchors::At({0.5f, 0.5f}, {200, 100}), Color::White(), Color::Black(),
                               false, Color(0, 1, 0, 1));
    const Rect track = toggle.gameObject().GetComponent<RectTransform>()->PixelRect();
    EXPECT_EQ(toggle.knob->PixelRect().x, track.x);
    EXPECT_FALSE(toggle.graphic->enabled());
    toggle.SetIsOnWithoutNotify(true);
    const Rect knob = toggle.knob->PixelRect();
    EXPECT_EQ(knob.x + knob.width, track.x + track.width);
    EXPECT_EQ(knob.width, track.height);
    EXPECT_TRUE(toggle.graphic->enabled());
    EXPECT_EQ(toggle.graphic->color, Color(0, 1, 0, 1));
}

struct SliderTest : UiFixture {
    Slider& slider = ui.Slider(root, "Slider", Anchors::At({0.5f, 0.5f}, {1000, 100}), Color::White(), Color::Black(),
                               Color::White(), 0, 10, 0);
    std::vector<float> heard;

    SliderTest() { slider.onValueChanged.AddListener([this](float v) { heard.push_back(v); }); }
};

TEST_F(SliderTest, ValuesAreClampedAndRoundedWhenWhole) {
    struct Case {
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {false, 2.4f, 2.4f}, {false, -3, 0}, {false, 12, 10},
        {true, 2.4f, 2}, {true, 2.6f, 3}, {true, 10.4f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.whole ? "whole " : "") << c.set);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected);
    }
}

TEST_F(SliderTest, OnlyChangesMadeWithNotifyAreHeard) {
    slider.SetValueWithoutNotify(4);
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(slider.value(), 4);
    slider.SetValue(4);  // unchanged
    slider.SetValue(6);
    slider.SetRange(0, 5);  // the range moves under the value: it is clamped and that is news
    EXPECT_EQ(heard, (std::vector<float>{6, 5}));
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 1);
}

TEST_F(SliderTest, DraggingMapsThePointerAlongTheRangeAndClampsAtTheEnds) {
    Press({kSliderLeft + 0.25f * kSliderWidth, kSliderY});
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    MoveTo({kSliderLeft + 0.8f * kSliderWidth, kSliderY + 300});  // off the slider, still held
    EXPECT_FLOAT_EQ(slider.value(), 8);
    MoveTo({kSliderLeft + 2 * kSliderWidth, kSliderY});
    EXPECT_FLOAT_EQ(slider.value(), 10);
    MoveTo({0, kSliderY});
    EXPECT_FLOAT_EQ(slider.value(), 0);
    Release({0, kSliderY});
    MoveTo({kSliderLeft + 0.5f * kSliderWidth, kSliderY});  // no longer held
    EXPECT_FLOAT_EQ(slider.value(), 0);
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 8, 10, 0}));

    // The fill and the handle show the value.
    slider.SetValueWithoutNotify(3);
    const Rect track = slider.gameObject().GetComponent<RectTransform>()->PixelRect();
    const Rect fill = slider.fillRect->PixelRect();
    const Rect handle = slider.handleRect->PixelRect();
    EXPECT_FLOAT_EQ(fill.width, 0.3f * track.width);
    EXPECT_FLOAT_EQ(handle.x + handle.width / 2, track.x + 0.3f * track.width);
}

TEST_F(SliderTest, BottomToTopRunsUpTheScreen) {
    slider.direction = Slider::Direction::BottomToTop;
    slider.gameObject().GetComponent<RectTransform>()->Place(Anchors::At({0.5f, 0.5f}, {100, 1000}));
    // 1000 reference pixels tall, centred: window pixels 230..730 along y.
    Press({270, 230 + 0.1f * 500});
    EXPECT_FLOAT_EQ(slider.value(), 9);
    const Rect fill = slider.fillRect->PixelRect();
    EXPECT_FLOAT_EQ(fill.y + fill.height, 730);  // grows up from the bottom
    EXPECT_FLOAT_EQ(fill.height, 450);
}
