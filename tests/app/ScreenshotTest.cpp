// The program in a window (under the test run's Xvfb), driven by --screenshot with --press and
// --drag as a person checking the look would: the main menu, a level after a drag, the settings
// screen. Each picture is checked for what must be on it, by colour in the region it belongs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Toml.h"
#include "engine/render/Png.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::Color;

std::string ProgramPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "huehauler").string();
}

// The exit status, or -1 when the program could not be started.
int RunProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ProgramPath());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int waitStatus = 0;
        waitpid(pid, &waitStatus, 0);
        status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

// Hue in degrees [0, 360) and saturation [0, 1] of a colour.
struct HueSat {
    float hue = 0, saturation = 0;
};
HueSat ToHueSat(Color c) {
    const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    HueSat hs;
    if (high <= 0 || high == low) return hs;
    hs.saturation = (high - low) / high;
    const float d = high - low;
    float h = high == c.r ? (c.g - c.b) / d : high == c.g ? 2 + (c.b - c.r) / d : 4 + (c.r - c.g) / d;
    hs.hue = std::fmod(h * 60 + 360, 360.0f);
    return hs;
}
float HueDistance(float a, float b) {
    const float d = std::abs(a - b);
    return std::min(d, 360 - d);
}

// The palette of the authored scene: each game colour's material colour and its light tint.
struct Palette {
    std::vector<Color> materials, tints;
};
Palette AuthoredPalette() {
    Palette palette;
    toml::parse_result parsed = toml::parse_file(testing_support::SourceAssetsFolder() + "/scene.toml");
    auto rgb = [](const toml::node_view<const toml::node>& v) {
        return Color{v[0].value_or(0.0f), v[1].value_or(0.0f), v[2].value_or(0.0f), 1};
    };
    if (const toml::array* colors = parsed["colors"].as_array()) {
        for (const toml::node& entry : *colors) {
            const toml::node_view<const toml::node> table(entry);
            palette.materials.push_back(rgb(table["materialColor"]));
            palette.tints.push_back(rgb(table["color"]));
        }
    }
    return palette;
}

// The share of a region's pixels for which `match` holds. Region in fractions of the picture.
template <typename Match>
float ShareOf(const engine::Texture& shot, float x0, float y0, float x1, float y1, Match match) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(y0 * shot.height()); y < static_cast<int>(y1 * shot.height()); ++y) {
        for (int x = static_cast<int>(x0 * shot.width()); x < static_cast<int>(x1 * shot.width()); ++x) {
            ++all;
            if (match(shot.GetPixel(x, y))) ++hits;
        }
    }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

// A saturated pixel of the hue of one of `colors` (a lit or shaded face of a painted object).
bool PaintedIn(Color pixel, const std::vector<Color>& colors) {
    const HueSat p = ToHueSat(pixel);
    if (p.saturation < 0.45f) return false;
    for (const Color& c : colors)
        if (HueDistance(p.hue, ToHueSat(c).hue) < 14) return true;
    return false;
}

// A sky pixel: the hue of one of the palette's light tints, darkened no more than the zenith.
bool SkyOf(Color pixel, const std::vector<Color>& tints) {
    const HueSat p = ToHueSat(pixel);
    for (const Color& c : tints) {
        const HueSat t = ToHueSat(c);
        const float brightness = std::max({pixel.r, pixel.g, pixel.b}) / std::max({c.r, c.g, c.b});
        const bool hueFits = t.saturation < 0.05f || HueDistance(p.hue, t.hue) < 16;
        if (hueFits && brightness > 0.6f && brightness < 1.05f && std::abs(p.saturation - t.saturation) < 0.12f) return true;
    }
    return false;
}

// The orange of the primary buttons ("TAP TO PLAY", RESUME).
bool ButtonOrange(Color c) { return c.r > 0.7f && c.g > 0.35f && c.g < 0.75f && c.b < 0.4f; }

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ProgramPath())) GTEST_SKIP() << "the program is not built: " << ProgramPath();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (make test runs these under Xvfb)";
        folder = testing_support::MakeTemporaryFolder();
        palette = AuthoredPalette();
        ASSERT_GE(palette.materials.size(), 4u);
    }
    void TearDown() override {
        if (!folder.empty()) testing_support::RemoveFolder(folder);
    }

    // Runs the program to a picture; the extra arguments add the moment and the gestures.
    engine::Texture Take(std::vector<std::string> extra) {
        const std::string assets = testing_support::SourceAssetsFolder();
        const std::string png = folder + "/shot.png";
        std::vector<std::string> arguments = {"--data-dir", folder + "/data", "--seed", "7", "--scene",
                                              assets + "/scene.toml", "--levels", assets + "/levels.toml",
                                              "--screenshot", png};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        EXPECT_EQ(RunProgram(arguments), 0);
        std::string error;
        std::optional<engine::Texture> shot = engine::Png::Read(png, &error);
        if (!shot) ADD_FAILURE() << error;
        return shot ? *shot : engine::Texture();
    }

    // Not one flat colour: many distinct pixels over the picture.
    static void ExpectDetailed(const engine::Texture& shot) {
        ASSERT_GT(shot.width(), 100);
        std::vector<std::uint32_t> seen;
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7) {
                const Color c = shot.GetPixel(x, y);
                seen.push_back((std::uint32_t(c.r * 31) << 10) | (std::uint32_t(c.g * 31) << 5) | std::uint32_t(c.b * 31));
            }
        std::sort(seen.begin(), seen.end());
        EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 60);
    }

    std::string folder;
    Palette palette;
};

// A tap on "tap to play" in the lower part of the screen, then the finger dragged right.
const char* const kPlay = "270,740@0.5";
const char* const kSteer = "270,600:330,600@1.2-1.8";

TEST_F(Screenshot, MainMenuShowsSkyOverTheHorizonAndTheTruckInItsColour) {
    const engine::Texture shot = Take({"--after", "1"});
    ExpectDetailed(shot);
    // A band of sky above the horizon, left of the settings button.
    EXPECT_GT(ShareOf(shot, 0.02f, 0.005f, 0.3f, 0.03f, [&](Color c) { return SkyOf(c, palette.tints); }), 0.8f);
    // The truck's painted body low in the middle, above the "tap to play" button.
    EXPECT_GT(ShareOf(shot, 0.44f, 0.63f, 0.68f, 0.735f, [&](Color c) { return PaintedIn(c, palette.materials); }), 0.04f);
    // "TAP TO PLAY" lies under the truck, never over it: its orange fills a band below, and none
    // of it is where the truck stands, right of the middle down to its wheels.
    EXPECT_GT(ShareOf(shot, 0.3f, 0.88f, 0.7f, 0.92f, ButtonOrange), 0.5f);
    EXPECT_LT(ShareOf(shot, 0.64f, 0.64f, 0.88f, 0.82f, ButtonOrange), 0.01f);
}

TEST_F(Screenshot, LevelAfterADragKeepsSkyAndTruckInView) {
    const engine::Texture shot = Take({"--after", "2.5", "--press", kPlay, "--drag", kSteer});
    ExpectDetailed(shot);
    // Between the pause button and the score: sky.
    EXPECT_GT(ShareOf(shot, 0.2f, 0.005f, 0.3f, 0.03f, [&](Color c) { return SkyOf(c, palette.tints); }), 0.8f);
    // The camera follows the truck sideways, so after the drag it is still low in the middle,
    // its tower of boxes in its colour above it.
    EXPECT_GT(ShareOf(shot, 0.3f, 0.4f, 0.85f, 0.9f, [&](Color c) { return PaintedIn(c, palette.materials); }), 0.08f);
}

TEST_F(Screenshot, SettingsScreenShowsItsPanelOverTheMenu) {
    const engine::Texture shot = Take({"--after", "1.5", "--press", "442,60@0.8"});
    ExpectDetailed(shot);
    // The dark blue panel fills the middle (rows of controls on it are light or orange).
    EXPECT_GT(ShareOf(shot, 0.1f, 0.3f, 0.9f, 0.7f,
                      [](Color c) { return c.b > c.r && std::max({c.r, c.g, c.b}) < 0.45f; }),
              0.5f);
    // Around it the menu still shows, shaded: its sky at the top left.
    EXPECT_GT(ShareOf(shot, 0.0f, 0.0f, 0.04f, 0.3f, [](Color c) { return std::max({c.r, c.g, c.b}) > 0.3f; }), 0.8f);
}

// What a player looks at while driving and pausing: the "+1" over the truck reads (bright
// letters with a dark rim against whatever is behind them), and the pause screen's two buttons
// stand apart, with card between them, so a thumb cannot take one for the other.
TEST_F(Screenshot, ScorePopUpsStandOutFromWhatIsBehindThem) {
    // Seed 7 starts in green: its truck and boxes are nowhere near the pop-ups' yellow.
    const engine::Texture shot = Take({"--after", "2.7", "--press", kPlay});
    ASSERT_GT(shot.width(), 100);
    const auto luminance = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // The pop-ups' yellow, fading over the road: its hue, clearly saturated and bright.
    const auto popupYellow = [](Color c) {
        const HueSat hs = ToHueSat(c);
        return hs.hue > 35 && hs.hue < 65 && hs.saturation > 0.45f && std::max({c.r, c.g, c.b}) > 0.45f;
    };
    // Where a letter ends, what lies just beyond it is much darker: the rim, whether the letter
    // is over the white cab, a box or the road.
    int letters = 0, edges = 0, rimmed = 0;
    const int x0 = shot.width() * 35 / 100, x1 = shot.width() * 85 / 100;
    const int y0 = shot.height() * 55 / 100, y1 = shot.height() * 85 / 100;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = shot.GetPixel(x, y);
            if (!popupYellow(c)) continue;
            ++letters;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                if (popupYellow(shot.GetPixel(x + dx, y + dy))) continue;
                ++edges;
                const float beyond = std::min(luminance(shot.GetPixel(x + 2 * dx, y + 2 * dy)),
                                              luminance(shot.GetPixel(x + 3 * dx, y + 3 * dy)));
                if (beyond < luminance(c) - 0.3f) ++rimmed;
            }
        }
    }
    EXPECT_GT(letters, 150) << "bright yellow letters over the truck";
    // The rim outlasts the letters' fade, so nearly every edge of the half-faded letters passes
    // (about 95%); a rim fading in step with them let through a third, and no rim fewer still.
    EXPECT_GT(static_cast<float>(rimmed), 0.8f * static_cast<float>(edges)) << "edged in dark";
}

TEST_F(Screenshot, PauseButtonsStandApartOnTheirCard) {
    // The pause control sits in the top left corner while a level runs.
    const engine::Texture shot = Take({"--after", "2", "--press", kPlay, "--press", "50,60@1.5"});
    ASSERT_GT(shot.width(), 100);
    const auto teal = [](Color c) { return c.r < 0.4f && c.g > 0.45f && c.b > 0.5f; };
    // Down the middle of the screen: RESUME (orange), card, MAIN MENU (teal).
    const int x = shot.width() / 2;
    int lastOrange = -1, firstTeal = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const Color c = shot.GetPixel(x, y);
        if (ButtonOrange(c) && firstTeal < 0) lastOrange = y;
        if (teal(c) && lastOrange >= 0 && firstTeal < 0) firstTeal = y;
    }
    ASSERT_GE(lastOrange, 0) << "the RESUME button";
    ASSERT_GT(firstTeal, lastOrange) << "the MAIN MENU button below it";
    EXPECT_GE(firstTeal - lastOrange, shot.height() / 40) << "a gap of card between them";
}

// Malformed gestures and moments are refused before any window opens, with status 2.
TEST(ScreenshotOptions, MalformedGesturesAreRefused) {
    if (!fs::exists(ProgramPath())) GTEST_SKIP() << "the program is not built: " << ProgramPath();
    const std::vector<std::vector<std::string>> cases = {
        {"--press", "270,740"},           {"--press", "270@1"},          {"--press", "-5,740@1"},
        {"--press", "270,740@1@2"},       {"--press", "a,740@1"},        {"--drag", "1,2@1-2"},
        {"--drag", "1,2:3,4@2-1"},        {"--drag", "1,2:3,4@1"},       {"--after", "-1"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::vector<std::string> full = {"--screenshot", "/nonexistent/never.png"};
        full.insert(full.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(RunProgram(full), 2) << arguments[0] << " " << arguments[1];
    }
}

}  // namespace
