// Maths constants the game's helpers share.
#pragma once

namespace game {

class MathM final {
public:
    MathM() = delete;

    // 2 pi, rounded to a 32-bit float (6.2831855).
    static constexpr float Pi2 = 6.28318530717958647692f;
};

}  // namespace game
