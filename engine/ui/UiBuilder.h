// Builds UI elements in code in one call each, so a screen made from authored values reads as
// a short list of its parts:
//
//   UiBuilder ui(scene);
//   Canvas& canvas = ui.Canvas("Menu", {1080, 1920});
//   Image& panel = ui.Panel(canvas.gameObject(), "Panel", Anchors::Fill(40), {0, 0, 0, 0.5f}, 24);
//   ui.Label(panel.gameObject(), "Title", Anchors::Span({0, 0}, {1, 0.2f}), "HUE HAULER", 96, Color::White());
//   Button& play = ui.Button(panel.gameObject(), "Play", Anchors::At({0.5f, 0.8f}, {400, 140}), green, 30);
//   ui.Label(play.gameObject(), "Text", Anchors::Fill(), "PLAY", 64, Color::White());
//   play.onClick.AddListener([&] { game.StartGame(); });
//
// Every element is a new child object of `parent` with a RectTransform placed by `anchors`;
// the returned component is on that object. Sizes are reference pixels of the canvas.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Slider;
class TextLabel;
class Toggle;

class UiBuilder {
public:
    explicit UiBuilder(Scene& scene) : scene(scene) {}

    // A root canvas on a new object.
    engine::Canvas& Canvas(std::string name, Vec2 referenceResolution = {1080, 1920}, float matchWidthOrHeight = 0,
                           int sortOrder = 0);
    // An element that draws nothing: a container, the root of a screen.
    RectTransform& Node(GameObject& parent, std::string name, const Anchors& anchors);
    // A rectangle of one colour; it takes presses (set raycastTarget off for a fader).
    engine::Image& Panel(GameObject& parent, std::string name, const Anchors& anchors, Color color,
                         float cornerRadius = 0);
    engine::TextLabel& Label(GameObject& parent, std::string name, const Anchors& anchors, std::string text,
                             float fontSize, Color color, TextAlign align = TextAlign::MiddleCenter);
    // A panel that clicks and darkens while pressed; add its label as a child.
    engine::Button& Button(GameObject& parent, std::string name, const Anchors& anchors, Color color,
                           float cornerRadius = 0);
    // A box with a checkmark panel `inset` reference pixels inside it, shown while on.
    engine::Toggle& Toggle(GameObject& parent, std::string name, const Anchors& anchors, Color box, Color check,
                           bool isOn, float inset = 10);
    // A rounded track with a round knob at its left end while off and at its right end while
    // on, the track filled with `onTrack` while on (child "On"); the knob is as wide as
    // anchors.size.y, so give the track a fixed height.
    engine::Toggle& Switch(GameObject& parent, std::string name, const Anchors& anchors, Color track, Color knob,
                           bool isOn, Color onTrack);
    // A rounded left-to-right slider: the track, a fill from its left end to the value and a
    // round handle centred on the value (children "Fill" and "Handle"); the handle is as wide
    // as anchors.size.y, so give the track a fixed height.
    engine::Slider& Slider(GameObject& parent, std::string name, const Anchors& anchors, Color track, Color fill,
                           Color handle, float minValue, float maxValue, float value);

private:
    GameObject& Element(GameObject& parent, std::string name, const Anchors& anchors);

    Scene& scene;
};

}  // namespace engine
