// Delivers the pointer to the UI, once per frame, in its FrameUpdate (so UI callbacks run in the
// frame's FrameUpdate step, at this component's place in creation order). A scene needs one;
// the first Canvas to begin adds it (on an object named "UiInput") when there is none, so the
// windowed and the headless loop work alike: set scene.input, call scene.Frame.
//
// Each frame it reads scene.input.pointer:
//   pressed   the topmost raycast target under the pointer, over every running canvas, takes
//             the press; its nearest control (see Selectable.h) is pressed if it may act. A
//             target with no control behind it (a full-screen blocker) takes the press too,
//             so nothing under it hears of it.
//   held      the pressed control is told each time the pointer has moved.
//   released  the pressed control is released, told whether the topmost target under the
//             pointer now is still its own (a button clicks only then).
// A press and a release in the same frame are handled in that order. The UI never consumes
// the pointer: game code reads scene.input as before and may ask pressStartedOnUi().
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Canvas;
class Scene;
class Selectable;

class UiInput final : public Component {
public:
    ~UiInput() override;

    void FrameUpdate() override;
    void OnDeactivated() override;

    // The topmost raycast target at `position` (window pixels) over every running canvas.
    static UiHit Raycast(Scene& scene, Vec2 position);

    // The control held down by the current press, or nullptr.
    Selectable* pressed() const { return pressed_; }
    // Whether the latest press (held or not) went down on a raycast target.
    bool pressStartedOnUi() const { return pressStartedOnUi_; }

private:
    friend class Selectable;
    void Forget(const Selectable& control);  // the control went away while pressed
    UiHit RaycastNow(Vec2 position);

    Selectable* pressed_ = nullptr;
    Vec2 lastPosition{0};
    bool pressStartedOnUi_ = false;
    std::vector<Canvas*> canvases;  // reused each frame
};

}  // namespace engine
