// Screenshots in the authored scene, headless: Space and R with real key input, the file names
// and their counter, what goes into the log, and the PNG written into the data folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteRenderer.h"
#include "game/devtools/PhotoMaker.h"
#include "support/TestGame.h"

namespace {

using game::PhotoMaker;
using testing_support::TestGame;

struct PhotoGame {
    TestGame game;
    // Declared after `game` because its initialiser searches the finished scene; members are built
    // in order of declaration.
    PhotoMaker& photoMaker = *game.scene().Find("PhotoMaker")->GetComponent<PhotoMaker>();

    PhotoGame() { game.scene().display = {}; }  // 540 x 960

    // One frame runs while the key is down, so the photo maker can see it. The release afterwards
    // lets the next call press the same key again.
    void Key(engine::Key key) {
        game.scene().input.PressKey(key);
        game.Frames(1);
        game.scene().input.ReleaseKey(key);
    }
    // The size in the name is that of the default display set in the constructor; with another
    // display these paths would not match.
    std::string File(int n) const { return game.dataFolder() + "/Screenshot_540x960_" + std::to_string(n) + ".png"; }
    int Screenshots() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(game.dataFolder()))
            count += entry.path().filename().string().rfind("Screenshot_", 0) == 0 ? 1 : 0;
        return count;
    }
};

TEST(PhotoMaker, FileNames) {
    const struct {
        float width, height;
        int counter;
        const char* name;
    } cases[] = {
        {1080, 1920, 1, "Screenshot_1080x1920_1.png"},
        {540, 960, 123, "Screenshot_540x960_123.png"},
        {640.5f, 480, 7, "Screenshot_640.5x480_7.png"},  // a fraction only when there is one
        {1080, 1920, 0, "Screenshot_1080x1920_.png"},    // "###" writes no digit for 0
    };
    // Needs no game: the name is worked out from the three arguments alone.
    for (const auto& c : cases) EXPECT_EQ(PhotoMaker::ScreenshotFileName(c.width, c.height, c.counter), c.name);
}

TEST(PhotoMaker, SpaceSavesNumberedFilesAndRStartsTheNumbersAgain) {
    PhotoGame g;
    EXPECT_EQ(g.photoMaker.c, 1) << "set whenever it becomes active";
    g.Key(engine::Key::Space);
    g.Key(engine::Key::Space);
    EXPECT_TRUE(std::filesystem::exists(g.File(1)));
    EXPECT_TRUE(std::filesystem::exists(g.File(2)));
    EXPECT_EQ(g.photoMaker.c, 3) << "counted up after each capture";
    EXPECT_EQ(g.game.log().Count("Space"), 2);

    g.Key(engine::Key::R);
    EXPECT_TRUE(g.game.log().Contains("R"));
    EXPECT_EQ(g.photoMaker.c, 1);
    // Removed so that seeing it again proves a new capture. Of files 1 and 2 the second is left,
    // and the capture brings back the first, hence the count of 2 below.
    std::filesystem::remove(g.File(1));
    g.Key(engine::Key::Space);
    EXPECT_TRUE(std::filesystem::exists(g.File(1))) << "the next capture is number 1 again";
    EXPECT_EQ(g.Screenshots(), 2) << "and replaces the earlier file of that name";

    // The last capture moved the counter to 2, so finding 1 after switching off and on shows that
    // it was set again.
    g.photoMaker.gameObject().SetActive(false);
    g.photoMaker.gameObject().SetActive(true);
    EXPECT_EQ(g.photoMaker.c, 1);
}

TEST(PhotoMaker, HeadlessCaptureIsAnOpaqueScreenSizedImage) {
    PhotoGame g;
    g.Key(engine::Key::Space);
    EXPECT_TRUE(g.game.log().Contains("We have tex size: 540 960"));
    EXPECT_FALSE(g.game.log().Contains("We have sprite pixels:")) << "no sprite without a photo";

    std::string error;
    const std::optional<engine::Texture> png = engine::Png::Read(g.File(1), &error);
    // Has to stop the test here, since the lines below dereference the optional. On failure it
    // prints the reader's own message.
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width(), 540);
    EXPECT_EQ(png->height(), 960);
    // With no renderer to read from, the picture is black. A pixel in the middle is compared,
    // alpha included, so a transparent image would fail.
    EXPECT_EQ(png->GetPixel(270, 480), engine::Color::Black());
}

TEST(PhotoMaker, APhotoSpriteShowsTheCaptureAtAHundredPixelsPerUnit) {
    PhotoGame g;
    engine::SpriteRenderer& sprite = g.game.scene().CreateObject("Photo").AddComponent<engine::SpriteRenderer>();
    // Must be set before MakePhoto. Without a photo sprite the capture is still saved, but no
    // sprite is made, as the test above shows.
    g.photoMaker.photo = &sprite;
    g.photoMaker.MakePhoto();
    ASSERT_TRUE(sprite.texture);
    EXPECT_EQ(sprite.texture->width(), 540);
    EXPECT_EQ(sprite.texture->height(), 960);
    // The world size is the pixel size over a hundred: 540 becomes 5.40 and 960 becomes 9.60.
    EXPECT_TRUE(g.game.log().Contains("We have sprite pixels: 540 960 WorldSize: (5.40, 9.60, 0.00)"));
    EXPECT_TRUE(std::filesystem::exists(g.File(1))) << "MakePhoto itself does not count";
}

TEST(PhotoMaker, ASampleIsTheAskedRectangleWithPointFiltering) {
    PhotoGame g;
    // The rectangle is x, y, width, height, so the sample must measure 64 x 32 wherever its corner
    // lies.
    const std::shared_ptr<engine::Texture> sample = g.photoMaker.CaptureSample({10, 20, 64, 32});
    EXPECT_EQ(sample->width(), 64);
    EXPECT_EQ(sample->height(), 32);
    EXPECT_EQ(sample->filter(), engine::Texture::Filter::Point);
    EXPECT_TRUE(g.game.log().Contains("CaptureSample: no renderer to read back, the capture is black"));
}

TEST(PhotoMaker, WithoutADataFolderNothingIsWritten) {
    engine::Scene scene;  // its preferences live in memory only
    PhotoMaker& photoMaker = scene.CreateObject("PhotoMaker").AddComponent<PhotoMaker>();
    // Has to exist before MakePhoto runs in order to catch its line; there is no TestGame here to
    // bring a log.
    engine::LogCapture log;
    photoMaker.MakePhoto();
    EXPECT_TRUE(log.Contains("Screenshot not saved: there is no app data folder"));
    // Looks in the root folder, where a file name joined to an empty folder name would end up.
    EXPECT_FALSE(std::filesystem::exists("/Screenshot_540x960_1.png"));
}

}  // namespace
