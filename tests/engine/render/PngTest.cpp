#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Png.h"

using namespace engine;

TEST(Png, RoundTripKeepsEveryPixelAndRowOrder) {
    Texture t(3, 2, {0, 0, 0, 1});
    t.SetPixel(0, 0, {1, 0, 0, 1});      // top-left
    t.SetPixel(2, 1, {0, 0, 1, 0.5f});   // bottom-right, half transparent
    const std::string path = (std::filesystem::temp_directory_path() / "huehauler_png_test.png").string();
    ASSERT_EQ(Png::Write(t, path), std::nullopt);
    std::string error;
    const std::optional<Texture> back = Png::Read(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), t.pixels());
    std::filesystem::remove(path);
}

TEST(Png, FailuresAreMessages) {
    std::string error;
    EXPECT_FALSE(Png::Decode({0x89, 'P', 'N', 'G', 1, 2, 3}, &error));
    EXPECT_NE(error.find("not an image"), std::string::npos) << error;
    EXPECT_FALSE(Png::Read("/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
    const auto written = Png::Write(Texture(2, 2), "/nonexistent-folder/x.png");
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("cannot write"), std::string::npos);
    EXPECT_TRUE(Png::Write(Texture(), "unused.png")) << "an empty image is refused";
}
