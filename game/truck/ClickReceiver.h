// A press-and-drag receiver for a UI element: remembers where a press began, whether a finger is
// down, and a pixel-to-world scale. The truck steers from the pointer itself, so the drag
// handler is deliberately empty; ClickStart/ClickEnd are bindable to an element's press events.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

struct GameSceneContext;

class ClickReceiver final : public engine::Component {
public:
    enum class ControlType : std::uint8_t { FirstType = 0, SecondTyoe = 1, Third = 2, Type4 = 3, Type5 = 4 };

    ControlType controlType = ControlType::FirstType;  // authored; selects nothing yet
    float sens = 0;                                    // authored; selects nothing yet
    engine::TextLabel* valueLabel = nullptr;

    void OnActivated() override;  // also takes the pixel scale from the screen width of this moment
    void OnDeactivated() override;

    void ClickStart();  // the pointer position becomes the press point
    void Drag();        // no behaviour: steering reads the pointer directly
    void ClickEnd();

    // Both <= 0 or both >= 0: a zero matches either sign.
    static bool EqualSign(float a, float b);
    // One > 0 and the other < 0: a zero is never opposite.
    static bool OppositeSigns(float a, float b);

    bool IsTouching() const { return isTouching; }
    int InputX() const { return inputX; }
    float UnitsPerPixel() const { return unitsPerPixel; }
    engine::Vec2 AnchorPos() const { return anchorPos; }

private:
    friend ClickReceiver& AddClickReceiver(GameSceneContext& ctx, engine::GameObject& element);

    float maxSawPosX = 0;     // authored lateral reach, world units
    float unitsPerPixel = 0;  // world units per screen pixel
    [[maybe_unused]] engine::RectTransform* anchorMarker = nullptr;
    [[maybe_unused]] engine::TextLabel* valueLabel2 = nullptr;
    bool isTouching = false;
    engine::Vec2 prevMousePos{0};                   // screen pixels
    [[maybe_unused]] engine::Vec2 mousePos{0};      // screen pixels; nothing writes it
    engine::Vec2 anchorPos{0};                      // screen pixels, the press point
    [[maybe_unused]] float prevMousePath = 0;
    std::int32_t inputX = 0;
    [[maybe_unused]] bool showDebugInfo = true;
};

}  // namespace game
