// Renders real frames in a window (under Xvfb in `make test`) and checks what they show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;

namespace {

// The GL driver and the desktop bus keep a few allocations for the life of the process, from
// frames that cannot be suppressed by name; what is allocated while a window test runs is not
// counted as a leak. The headless tests of this program keep full leak checking.
struct DriverAllocationsAreNotLeaks {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationsAreNotLeaks() { __lsan_disable(); }
    ~DriverAllocationsAreNotLeaks() { __lsan_enable(); }
#endif
};

class RendererWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (make test)";
        std::string error;
        window = Window::Open({"renderer test", 270, 480, false}, &error);
        ASSERT_TRUE(window) << error;
        fonts = FontSet::LoadDefault("", &error);
        ASSERT_TRUE(fonts) << error;
        renderer = Renderer::Create(*fonts, kPrintableAscii, nullptr, &error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    // A camera 6 units behind the origin, looking forward, with the light coming from behind it
    // so the box's front face takes the full light and nothing else.
    void BuildScene() {
        Camera& cam = scene.CreateObject("Camera").AddComponent<Camera>();
        cam.transform().SetPosition({0, 0, -6});
        cam.backgroundColor = sky;
        Light& light = scene.CreateObject("Sun").AddComponent<Light>();
        light.ambientColor = Color::Black();
        light.transform().SetEulerAngles({0, 0, 0});
        auto red = Material::Create(boxColor);
        red->SetFloat(Material::kSmoothness, 0);
        scene.CreateObject("Box").AddComponent<MeshRenderer>(MeshShapes::Box({2, 2, 2}), red);
        auto& sprite = scene.CreateObject("Sprite").AddComponent<SpriteRenderer>();
        sprite.transform().SetPosition({1.6f, 2.2f, 0});
        sprite.color = {1, 0.9f, 0.1f, 1};
        renderer->AddOverlayPass([](Painter2D& p) {
            p.FillRect({10, 10, 150, 50}, {0, 0, 0, 0.6f}, 12);
            p.DrawText({10, 10, 150, 50}, "Score 12", 28, Color::White(), TextAlign::MiddleCenter, false);
        });
    }

    Texture RenderFrame() {
        scene.input.BeginFrame();
        pump.Poll(scene, *window);
        scene.Frame(1.0f / 60);
        renderer->Render(scene);
        Texture shot = renderer->ReadPixels(scene.display.width, scene.display.height);
        window->Swap();
        return shot;
    }

    static void ExpectColor(const Texture& t, int x, int y, Color c, float tolerance, const char* what) {
        const Color p = t.GetPixel(x, y);
        EXPECT_NEAR(p.r, c.r, tolerance) << what;
        EXPECT_NEAR(p.g, c.g, tolerance) << what;
        EXPECT_NEAR(p.b, c.b, tolerance) << what;
    }

    DriverAllocationsAreNotLeaks driverAllocations;  // first in, last out
    const Color sky{0.4f, 0.7f, 1.0f, 1};
    const Color boxColor{0.9f, 0.15f, 0.2f, 1};
    std::unique_ptr<Window> window;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<Renderer> renderer;
    Scene scene;
    EventPump pump;
};

}  // namespace

TEST_F(RendererWindow, DrawsALitBoxASpriteAndA2DLabel) {
    BuildScene();
    RenderFrame();
    const Texture shot = RenderFrame();
    ASSERT_GT(shot.width(), 0);
    const int w = shot.width(), h = shot.height();
    ExpectColor(shot, w / 2, h / 2, boxColor, 3 / 255.0f, "the box face in full light");
    ExpectColor(shot, w - 2, h - 2, sky, 2 / 255.0f, "the background");
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < shot.pixels().size(); i += 4)
        colours.insert(shot.pixels()[i] | shot.pixels()[i + 1] << 8 | shot.pixels()[i + 2] << 16);
    EXPECT_GT(colours.size(), 20u) << "box, sky, sprite, panel and anti-aliased text";

    // The label's letters: white pixels inside the dark panel, which is otherwise sky darkened.
    int white = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 160; ++x)
            if (shot.GetPixel(x, y).r > 0.9f && shot.GetPixel(x, y).b > 0.9f) ++white;
    EXPECT_GT(white, 30);
    // The sprite, up and to the right of the box.
    const Vec3 at = scene.FindComponent<Camera>()->WorldToScreenPoint({1.6f, 2.2f, 0}, {float(w), float(h)});
    ExpectColor(shot, int(at.x), int(at.y), {1, 0.9f, 0.1f, 1}, 2 / 255.0f, "the sprite");
    EXPECT_LE(renderer->drawCalls(), 4) << "shadow, opaque, sprite and the 2D pass";
}

TEST_F(RendererWindow, AThingReadiedWhileHiddenShowsAsItIsOnceShown) {
    BuildScene();
    GameObject& box = *scene.Find("Box");
    box.SetActive(false);
    RenderFrame();  // the scene is readied for the GPU here, the hidden box with it
    const Texture hidden = RenderFrame();
    const int w = hidden.width(), h = hidden.height();
    ExpectColor(hidden, w / 2, h / 2, sky, 2 / 255.0f, "nothing where the hidden box stands");

    // Grown to twice its size while hidden: what went up ahead follows the change.
    Mesh& mesh = *box.GetComponent<MeshRenderer>()->mesh;
    std::vector<Vec3> grown = mesh.positions();
    for (Vec3& p : grown) p *= 2.0f;
    mesh.SetPositions(std::move(grown));
    box.SetActive(true);
    RenderFrame();
    const Texture shown = RenderFrame();
    ExpectColor(shown, w / 2, h / 2, boxColor, 3 / 255.0f, "the box face in full light");
    const Vec3 corner = scene.FindComponent<Camera>()->WorldToScreenPoint({0.9f, -1.7f, -2}, {float(w), float(h)});
    ExpectColor(shown, int(corner.x), int(corner.y), boxColor, 3 / 255.0f, "low on the grown face, below where the box stood");
}

TEST_F(RendererWindow, AMipmappedTextureDrawnSmallShowsTheAverageOfItsTexels) {
    BuildScene();
    // Black and white texels by turns: drawn a few texels to a pixel, only its mipmaps give grey.
    auto checker = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) checker->SetPixel(x, y, (x + y) % 2 ? Color::White() : Color::Black());
    checker->SetFilter(Texture::Filter::Trilinear);
    SpriteRenderer& sprite = *scene.Find("Sprite")->GetComponent<SpriteRenderer>();
    sprite.texture = checker;
    sprite.color = Color::White();
    sprite.size = {0.3f, 0.3f};
    RenderFrame();
    const Texture shot = RenderFrame();
    const Vec3 at = scene.FindComponent<Camera>()->WorldToScreenPoint({1.6f, 2.2f, 0}, {float(shot.width()), float(shot.height())});
    ExpectColor(shot, int(at.x), int(at.y), {0.5f, 0.5f, 0.5f, 1}, 0.05f, "the checker's grey");
}

TEST_F(RendererWindow, FrameSurvivesAPngRoundTrip) {
    BuildScene();
    const Texture shot = RenderFrame();
    const std::string path = (std::filesystem::temp_directory_path() / "huehauler_frame_test.png").string();
    ASSERT_EQ(Png::Write(shot, path), std::nullopt);
    std::string error;
    const std::optional<Texture> back = Png::Read(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), shot.width());
    EXPECT_EQ(back->pixels(), shot.pixels());
    std::filesystem::remove(path);
}

TEST_F(RendererWindow, CapturesACameraOffscreen) {
    BuildScene();
    RenderFrame();
    const Camera& cam = *scene.FindComponent<Camera>();
    // The box spans about 52 pixels either side of the centre of a 200 x 300 view.
    const std::optional<Texture> t = renderer->CaptureCamera(scene, cam, 200, 300, {20, 40, 160, 220});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 160);
    EXPECT_EQ(t->height(), 220);
    ExpectColor(*t, 80, 110, boxColor, 3 / 255.0f, "the centre of the view is the box");
    ExpectColor(*t, 0, 0, sky, 2 / 255.0f, "its corner is sky");
}

TEST_F(RendererWindow, HundredsOfBoxesCostAHandfulOfDraws) {
    BuildScene();
    auto box = MeshShapes::BevelledBox({0.5f, 0.5f, 0.5f}, 0.05f);
    std::vector<std::shared_ptr<Material>> colours;
    for (int i = 0; i < 6; ++i) colours.push_back(Material::Create({1, i / 6.0f, 0.2f, 1}));
    for (int i = 0; i < 300; ++i) {
        auto& r = scene.CreateObject("Box").AddComponent<MeshRenderer>(box, colours[static_cast<std::size_t>(i % 6)]);
        r.transform().SetPosition({float(i % 20) - 10, -2, float(i / 20) * 2});
    }
    RenderFrame();
    RenderFrame();
    // The boxes near the camera and those drawn small (their stand-in) are a draw each.
    EXPECT_LE(renderer->drawCalls(), 7);
}

TEST_F(RendererWindow, DrawsTextFromItsAtlasAloneOnceTheFontFilesAreFreed) {
    EXPECT_EQ(fonts->regular->outlines(), nullptr);
    EXPECT_EQ(fonts->bold->outlines(), nullptr);
    std::string text;
    renderer->AddOverlayPass([&text](Painter2D& p) {
        p.DrawText({0, 0, 200, 80}, text, 60, Color::White(), TextAlign::MiddleCenter, false);
    });
    const auto draw = [&](std::string t) {
        text = std::move(t);
        return RenderFrame();
    };
    const Texture blank = draw("");
    const Texture question = draw("?");
    EXPECT_NE(question.pixels(), blank.pixels());
    EXPECT_NE(draw("W").pixels(), question.pixels());
    EXPECT_EQ(draw("\xC3\xA9").pixels(), question.pixels()) << "a character never baked draws as '?'";

    std::string error;
    EXPECT_EQ(Renderer::Create(*fonts, kPrintableAscii, nullptr, &error), nullptr) << "nothing is left to bake from";
    EXPECT_NE(error.find("freed"), std::string::npos) << error;
}
