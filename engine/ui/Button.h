// A control that clicks when a press that began on it is released over it again; a release
// anywhere else (or over something drawn on top of it) does nothing.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
public:
    UiEvent<> onClick;

protected:
    void Released(Vec2 /*position*/, bool releasedOver) override {
        if (releasedOver) onClick.Invoke();
    }
};

}  // namespace engine
