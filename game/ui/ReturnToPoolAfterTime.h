// Gives its pooled object back to its pool `delay` seconds after each time it is taken.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ReturnToPoolAfterTime final : public engine::Component {
public:
    float delay = 0;  // seconds of game time, >= 0

    void OnActivated() override;

private:
    void ReturnToPool();
};

}  // namespace game
