/*
 * Checks that images survive being written as PNG and read back, that failures come back as
 * messages, and how one-channel textures behave once their pixels are released. Write returns an
 * empty optional on success and a message otherwise; Read and Decode return an empty optional and
 * fill the error string.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Png.h"

using namespace engine;

TEST(Png, RoundTripKeepsEveryPixelAndRowOrder) {
    Texture t(3, 2, {0, 0, 0, 1});
    // Two different marks in opposite corners of an image that is not square make a flipped row or
    // column order show up as differing bytes.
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
    // Starts like a PNG signature but breaks off, so matching the first bytes must not be enough.
    EXPECT_FALSE(Png::Decode({0x89, 'P', 'N', 'G', 1, 2, 3}, &error));
    EXPECT_NE(error.find("not an image"), std::string::npos) << error;
    EXPECT_FALSE(Png::Read("/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
    const auto written = Png::Write(Texture(2, 2), "/nonexistent-folder/x.png");
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("cannot write"), std::string::npos);
    EXPECT_TRUE(Png::Write(Texture(), "unused.png")) << "an empty image is refused";
}

TEST(Texture, OneChannelImagesAndReleasedPixels) {
    Texture red(4, 2, Texture::Format::Red8);
    EXPECT_EQ(red.pixels().size(), 8u);
    red.SetPixel(1, 1, {0.5f, 0.9f, 0.9f, 0.2f});
    // Row 1 of a 4 wide image starts at byte 4, so pixel (1, 1) is byte 5; 0.5 * 255 = 127.5 is
    // stored as 128.
    EXPECT_EQ(red.pixels()[5], 128) << "one byte a pixel, row by row";
    const Color read = red.GetPixel(1, 1);
    EXPECT_NEAR(read.r, 0.5f, 0.01f);
    EXPECT_EQ(read.a, 1) << "read as the GPU samples it: (r, 0, 0, 1)";

    red.ReleasePixels();
    EXPECT_TRUE(red.pixelsReleased());
    EXPECT_EQ(red.pixels().capacity(), 0u) << "the memory itself is freed, not only the image cleared";
    EXPECT_EQ(red.width(), 4) << "the size stays";
    red.SetPixel(1, 1, Color::White());
    red.Fill(Color::White());
    EXPECT_EQ(red.GetPixel(1, 1), Color::Clear()) << "writes are ignored, reads are clear";
    EXPECT_TRUE(Png::Encode(red).empty()) << "there is nothing to encode";
    std::vector<std::uint8_t>& bytes = red.EditPixels();
    EXPECT_EQ(bytes.size(), 8u) << "editing gives it a cleared image again";
    EXPECT_FALSE(red.pixelsReleased());
}
