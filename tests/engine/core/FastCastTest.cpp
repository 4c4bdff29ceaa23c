#include <gtest/gtest.h>

#include "engine/core/FastCast.h"

using engine::FastCast;

namespace {

struct Base {
    virtual ~Base() = default;
};
struct Open : Base {};
struct Sealed final : Open {};
struct Other final : Base {};

}  // namespace

// Whether the class is final or not, the answer is dynamic_cast's: a final class matches its
// own objects only, a class open to derivation matches its descendants too.
TEST(FastCast, AnswersAsDynamicCastDoes) {
    Open open;
    Sealed sealed;
    Other other;
    Base* const objects[] = {&open, &sealed, &other, nullptr};
    for (Base* b : objects) {
        EXPECT_EQ(FastCast<Sealed>(b), dynamic_cast<Sealed*>(b));
        EXPECT_EQ(FastCast<Other>(b), dynamic_cast<Other*>(b));
        EXPECT_EQ(FastCast<Open>(b), dynamic_cast<Open*>(b));
        const Base* c = b;
        EXPECT_EQ(FastCast<const Sealed>(c), dynamic_cast<const Sealed*>(c));
    }
}
