// The GL functions are looked up by name from whatever library the window's context came from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/Gl.h"

using namespace engine;

namespace {

void Stand() {}

// A driver that has every function but the one named in `absent`.
const char* absent = "";
void* LookupAllBut(const char* name) {
    return std::strcmp(name, absent) == 0 ? nullptr : reinterpret_cast<void*>(&Stand);
}

}  // namespace

TEST(GlFunctions, ADriverLackingOneNamesItAndEveryFunctionIsSetOtherwise) {
    std::string missing;
    absent = "";
    ASSERT_TRUE(LoadGlFunctions(LookupAllBut, &missing));
    EXPECT_EQ(missing, "");
    EXPECT_EQ(reinterpret_cast<void*>(glDrawElementsInstanced), reinterpret_cast<void*>(&Stand));

    absent = "glVertexAttribDivisor";
    EXPECT_FALSE(LoadGlFunctions(LookupAllBut, &missing));
    EXPECT_EQ(missing, "glVertexAttribDivisor");
    EXPECT_EQ(glVertexAttribDivisor, nullptr);
}
