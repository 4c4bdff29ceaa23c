/*
 * Reads the shared look of the user interface from the config and builds the recurring screen
 * elements with it. ScreenKit passes the creation of elements to its ui member and takes colours,
 * corner radius and outline from its style member, so a change in the config reaches all elements
 * made afterwards. The style has to be read before the first element is made, since the values are
 * copied into the elements at that time.
 */
#include "game/scene/ScreenStyle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/scene/ConfigReader.h"

namespace game {

ScreenStyle ScreenStyle::Read(ConfigReader& config) {
    ScreenStyle s;
    s.referenceResolution = {config.Float("ui.referenceResolution[0]", 100, 10000),
                             config.Float("ui.referenceResolution[1]", 100, 10000)};
    s.matchWidthOrHeight = config.Float("ui.matchWidthOrHeight", 0, 1);
    s.text = config.Color("ui.textColor");
    s.panel = config.Color("ui.panelColor");
    s.shade = config.Color("ui.shadeColor");
    s.primary = config.Color("ui.primaryColor");
    s.secondary = config.Color("ui.secondaryColor");
    s.highlight = config.Color("ui.highlightColor");
    s.danger = config.Color("ui.dangerColor");
    s.outline = config.Color("ui.outlineColor");
    s.outlineWidth = config.Float("ui.outlineWidth", 0, 20);
    s.cornerRadius = config.Float("ui.cornerRadius", 0, 200);
    // The lower limit of 8 also matters for arithmetic: OutlinedLabel divides by the title size,
    // which must not be zero.
    s.titleSize = config.Float("ui.titleSize", 8, 400);
    s.largeSize = config.Float("ui.largeSize", 8, 400);
    s.bodySize = config.Float("ui.bodySize", 8, 400);
    s.smallSize = config.Float("ui.smallSize", 8, 400);
    return s;
}

// A hidden screen is still created in full and only switched off, so its content can be built
// under it before it is first shown.
engine::GameObject& ScreenKit::Screen(engine::GameObject& parent, const std::string& name, bool shown) {
    engine::GameObject& screen = ui.Node(parent, name, engine::Anchors::Fill()).gameObject();
    screen.SetActive(shown);
    return screen;
}

engine::TextLabel& ScreenKit::PlateLabel(engine::GameObject& parent, const std::string& name,
                                         const engine::Anchors& anchors, const std::string& text, float fontSize,
                                         engine::Color plate) {
    // Half the height as corner radius gives fully round ends: a plate 60 high gets a radius of
    // 30. This needs anchors with a real height in size.y, not ones that take their height from
    // the parent.
    engine::Image& image = ui.Panel(parent, name, anchors, plate, anchors.size.y * 0.5f);
    // The plate is only decoration, so it must not catch presses meant for what lies beneath it.
    image.raycastTarget = false;
    engine::TextLabel& label = image.gameObject().AddComponent<engine::TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = style.text;
    label.bold = true;
    return label;
}

engine::TextLabel& ScreenKit::Label(engine::GameObject& parent, const std::string& name,
                                    const engine::Anchors& anchors, const std::string& text, float fontSize) {
    engine::TextLabel& label = ui.Label(parent, name, anchors, text, fontSize, style.text);
    label.bold = true;
    // Lets a long text shrink to fit, but to no less than half its size: 40 may go down to 20.
    label.minFontSize = fontSize * 0.5f;
    return label;
}

engine::TextLabel& ScreenKit::OutlinedLabel(engine::GameObject& parent, const std::string& name,
                                            const engine::Anchors& anchors, const std::string& text, float fontSize) {
    engine::TextLabel& label = Label(parent, name, anchors, text, fontSize);
    label.outlineColor = style.outline;
    // The authored width applies to title-sized text and scales with the font. With a width of 4
    // at title size 80, a label of size 40 gets an outline of 2; a fixed width would clog small
    // letters.
    label.outlineWidth = style.outlineWidth * fontSize / style.titleSize;
    return label;
}

engine::Button& ScreenKit::Button(engine::GameObject& parent, const std::string& name,
                                  const engine::Anchors& anchors, const std::string& caption, engine::Color color) {
    engine::Button& button = ui.Button(parent, name, anchors, color, style.cornerRadius);
    // The caption fills the button with a margin of 8 and is made by Label, so a long caption
    // shrinks down to half the body size.
    Label(button.gameObject(), "Caption", engine::Anchors::Fill(8), caption, style.bodySize);
    return button;
}

engine::Button& ScreenKit::TapArea(engine::GameObject& parent, const std::string& name,
                                   const engine::Anchors& anchors) {
    engine::Button& button = ui.Button(parent, name, anchors, engine::Color::Clear());
    // Pressing darkens the target graphic; an invisible area has none to darken.
    button.targetGraphic = nullptr;
    return button;
}

// Uses the fixed corner radius of the style, unlike PlateLabel, whose radius follows its height.
// The image keeps its raycast setting, so a caller that wants presses to pass through has to
// switch it off.
engine::Image& ScreenKit::Panel(engine::GameObject& parent, const std::string& name,
                                const engine::Anchors& anchors, engine::Color color) {
    return ui.Panel(parent, name, anchors, color, style.cornerRadius);
}

}  // namespace game
