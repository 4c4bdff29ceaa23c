/*
 * Makes UI elements by creating an object, placing its RectTransform and adding the component that
 * draws or reacts. Element does the first two steps for everything but a canvas, Panel adds an
 * image to its result, and the controls start from a Panel and add themselves to that panel's
 * object. Their moving parts are child panels, linked by pointer before the state is set, so the
 * setter can already place or show them.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// A bar the full height of its parent, `width` reference pixels wide; the controls that own it
// move it along x.
Anchors Bar(float width) {
    // The height comes from the anchors, 0 to 1, with size.y adding nothing. The x anchors and
    // pivot are starting values: Toggle::ApplyLook overwrites them with 0 or 1.
    return {.min = {0, 0}, .max = {0, 1}, .pivot = {0.5f, 0.5f}, .position = Vec2(0), .size = {width, 0}};
}

}  // namespace

GameObject& UiBuilder::Element(GameObject& parent, std::string name, const Anchors& anchors) {
    GameObject& object = scene.CreateObject(std::move(name), &parent);
    object.AddComponent<RectTransform>().Place(anchors);
    return object;
}

engine::Canvas& UiBuilder::Canvas(std::string name, Vec2 referenceResolution, float matchWidthOrHeight,
                                  int sortOrder) {
    // No RectTransform is added here, since Canvas is one itself; UiTree passes it as the root
    // node.
    auto& canvas = scene.CreateObject(std::move(name)).AddComponent<engine::Canvas>();
    canvas.referenceResolution = referenceResolution;
    canvas.matchWidthOrHeight = matchWidthOrHeight;
    canvas.sortOrder = sortOrder;
    return canvas;
}

RectTransform& UiBuilder::Node(GameObject& parent, std::string name, const Anchors& anchors) {
    return *Element(parent, std::move(name), anchors).GetComponent<RectTransform>();
}

engine::Image& UiBuilder::Panel(GameObject& parent, std::string name, const Anchors& anchors, Color color,
                                float cornerRadius) {
    auto& image = Element(parent, std::move(name), anchors).AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

engine::TextLabel& UiBuilder::Label(GameObject& parent, std::string name, const Anchors& anchors,
                                    std::string text, float fontSize, Color color, TextAlign align) {
    auto& label = Element(parent, std::move(name), anchors).AddComponent<engine::TextLabel>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = align;
    return label;
}

engine::Button& UiBuilder::Button(GameObject& parent, std::string name, const Anchors& anchors, Color color,
                                  float cornerRadius) {
    engine::Image& image = Panel(parent, std::move(name), anchors, color, cornerRadius);
    auto& button = image.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = &image;
    return button;
}

engine::Toggle& UiBuilder::Toggle(GameObject& parent, std::string name, const Anchors& anchors, Color box,
                                  Color check, bool isOn, float inset) {
    engine::Image& background = Panel(parent, std::move(name), anchors, box);
    // The checkmark catches presses while shown but carries no control, so UiTree hands a hit on
    // it to the toggle on its parent.
    engine::Image& checkmark = Panel(background.gameObject(), "Checkmark", Anchors::Fill(inset), check);
    auto& toggle = background.gameObject().AddComponent<engine::Toggle>();
    toggle.targetGraphic = &background;
    toggle.graphic = &checkmark;
    // Called even for false, the initial state: SetIsOn(false) would return early and leave the
    // checkmark as created until Begin.
    toggle.SetIsOnWithoutNotify(isOn);
    return toggle;
}

engine::Toggle& UiBuilder::Switch(GameObject& parent, std::string name, const Anchors& anchors, Color track,
                                  Color knob, bool isOn, Color onTrack) {
    // Read as the real height, which holds only when the anchors do not stretch along y. A size.y
    // of 60 gives a corner radius of 30 and a knob 60 wide, a circle.
    const float height = anchors.size.y;
    engine::Image& background = Panel(parent, std::move(name), anchors, track, height / 2);
    // Under the knob, so the knob stays on top of the colour it switches on.
    engine::Image& onFill = Panel(background.gameObject(), "On", Anchors::Fill(), onTrack, height / 2);
    engine::Image& thumb = Panel(background.gameObject(), "Knob", Bar(height), knob, height / 2);
    auto& toggle = background.gameObject().AddComponent<engine::Toggle>();
    toggle.targetGraphic = &background;
    toggle.graphic = &onFill;
    toggle.knob = thumb.gameObject().GetComponent<RectTransform>();
    toggle.SetIsOnWithoutNotify(isOn);
    return toggle;
}

engine::Slider& UiBuilder::Slider(GameObject& parent, std::string name, const Anchors& anchors, Color track,
                                  Color fill, Color handle, float minValue, float maxValue, float value) {
    const float height = anchors.size.y;
    engine::Image& background = Panel(parent, std::move(name), anchors, track, height / 2);
    engine::Image& fillImage = Panel(background.gameObject(), "Fill", Anchors::Fill(), fill, height / 2);
    engine::Image& handleImage = Panel(background.gameObject(), "Handle", Bar(height), handle, height / 2);
    auto& slider = background.gameObject().AddComponent<engine::Slider>();
    // The handle is the target graphic, but the slider sits on the track's object and so gets
    // presses anywhere along it.
    slider.targetGraphic = &handleImage;
    slider.fillRect = fillImage.gameObject().GetComponent<RectTransform>();
    slider.handleRect = handleImage.gameObject().GetComponent<RectTransform>();
    // The range goes first because the value is clamped to it: 5 set under the default 0 to 1
    // would become 1.
    slider.SetRange(minValue, maxValue);
    slider.SetValueWithoutNotify(value);
    return slider;
}

}  // namespace engine
