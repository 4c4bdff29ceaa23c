// The one look of every screen, read from [ui]: a bright palette, rounded panels, one font in
// three sizes, laid out on the canvas reference resolution (reference pixels, portrait phone).
// The helpers build the recurring pieces so each screen reads as a list of its parts.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class ConfigReader;

struct ScreenStyle {
    engine::Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 fits the width, 1 the height
    engine::Color text;           // labels over panels and buttons
    engine::Color panel;          // cards behind groups of labels
    engine::Color shade;          // translucent backdrops behind text laid over the game
    engine::Color primary;        // the main action of a screen
    engine::Color secondary;      // every other action
    engine::Color highlight;      // records and multipliers
    engine::Color danger;         // the wrong-box edge tint
    engine::Color outline;        // the rim of text laid straight over the game
    float outlineWidth = 0;       // reference pixels of that rim at titleSize (scaled with the text)
    float cornerRadius = 0;       // reference pixels of every rounded panel
    float titleSize = 0, largeSize = 0, bodySize = 0, smallSize = 0;  // font line heights

    static ScreenStyle Read(ConfigReader& config);
};

// Builds one screen's elements in the shared look.
class ScreenKit {
public:
    ScreenKit(engine::Scene& scene, const ScreenStyle& style) : ui(scene), style(style) {}

    // A full-screen element that draws nothing, inactive when `shown` is false.
    engine::GameObject& Screen(engine::GameObject& parent, const std::string& name, bool shown);
    // Text on a rounded translucent plate on one object, so hiding the label hides the plate.
    engine::TextLabel& PlateLabel(engine::GameObject& parent, const std::string& name, const engine::Anchors& anchors,
                                  const std::string& text, float fontSize, engine::Color plate);
    engine::TextLabel& Label(engine::GameObject& parent, const std::string& name, const engine::Anchors& anchors,
                             const std::string& text, float fontSize);
    // A label with a dark rim, for text over the sky, the road or the tower with no plate behind.
    engine::TextLabel& OutlinedLabel(engine::GameObject& parent, const std::string& name,
                                     const engine::Anchors& anchors, const std::string& text, float fontSize);
    // A rounded button with its caption.
    engine::Button& Button(engine::GameObject& parent, const std::string& name, const engine::Anchors& anchors,
                           const std::string& caption, engine::Color color);
    // An invisible button over `anchors` that still takes presses (tap areas, hidden buttons).
    engine::Button& TapArea(engine::GameObject& parent, const std::string& name, const engine::Anchors& anchors);
    engine::Image& Panel(engine::GameObject& parent, const std::string& name, const engine::Anchors& anchors,
                         engine::Color color);

    engine::UiBuilder ui;
    const ScreenStyle& style;
};

}  // namespace game
