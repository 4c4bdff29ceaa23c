/*
 * Polls two keys each frame and turns a press of Space into a capture of the camera, an optional
 * preview sprite and a PNG. MakePhoto leads: CaptureSample gives it a texture even when nothing
 * could be rendered, the preview shares that texture, and the file name comes from the screen size
 * and the counter `c`. MakePhoto only reads the counter; FrameUpdate moves it on afterwards.
 */
#include "game/devtools/PhotoMaker.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/devtools/VectorText.h"

namespace game {

void PhotoMaker::FrameUpdate() {
    const engine::Input& input = scene().input;
    if (input.KeyDown(engine::Key::Space)) {
        engine::Log::Info("Space");
        MakePhoto();
        // Counts up even when the file could not be saved, so numbers on disk may have gaps.
        ++c;
    } else if (input.KeyDown(engine::Key::R)) {
        engine::Log::Info("R");
        c = 1;
    }
}

void PhotoMaker::MakePhoto() {
    const float w = static_cast<float>(scene().display.width);
    const float h = static_cast<float>(scene().display.height);
    std::shared_ptr<engine::Texture> texture = CaptureSample({0, 0, w, h});
    engine::Log::Infof("We have tex size: {} {}", texture->width(), texture->height());

    if (photo) {
        photo->SetTexture(texture, kPixelsPerUnit);
        const engine::Vec3 worldSize(photo->size, 0);
        // Multiplying back gives pixels, 10.8 units becoming 1080; rounding hides a float product
        // that lands just beside the whole number.
        engine::Log::Infof("We have sprite pixels: {} {} WorldSize: {}", std::lround(worldSize.x * kPixelsPerUnit),
                           std::lround(worldSize.y * kPixelsPerUnit), VectorText(worldSize));
    }

    // An in-memory store has no folder: the file would land in the root folder, so none is written.
    const std::string& folder = scene().preferences.folder();
    if (folder.empty()) {
        engine::Log::Warning("Screenshot not saved: there is no app data folder");
        return;
    }
    const std::string path = folder + "/" + ScreenshotFileName(w, h, c);
    // Write returns a value only on failure, the error text; an empty optional means the file was
    // written.
    if (std::optional<std::string> error = engine::Png::Write(*texture, path))
        engine::Log::Warningf("Screenshot not saved: {}", *error);
}

std::shared_ptr<engine::Texture> PhotoMaker::CaptureSample(const engine::Rect& rc) {
    // Starts out black so that both failure branches below can return it as it is; a successful
    // capture replaces it.
    auto texture = std::make_shared<engine::Texture>(static_cast<int>(rc.width), static_cast<int>(rc.height),
                                                     engine::Color::Black());
    engine::Renderer* renderer = engine::Renderer::Active();
    // Having no renderer or camera is an expected case and logged as information, while a failed
    // capture with both present is a warning.
    if (!renderer || !mainCamera) {
        engine::Log::Info("CaptureSample: no renderer to read back, the capture is black");
    } else if (std::optional<engine::Texture> shot =
                   renderer->CaptureCamera(scene(), *mainCamera, scene().display.width, scene().display.height, rc)) {
        *texture = std::move(*shot);
    } else {
        engine::Log::Warning("CaptureSample: the render target could not be made, the capture is black");
    }
    // A screenshot is RGB: whatever alpha the render target kept is dropped.
    std::vector<std::uint8_t>& pixels = texture->EditPixels();
    // Four bytes per pixel with alpha last, so the loop touches bytes 3, 7, 11 and so on.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    texture->SetFilter(engine::Texture::Filter::Point);
    return texture;
}

std::shared_ptr<engine::Texture> PhotoMaker::CaptureSample() {
    return CaptureSample(
        {0, 0, static_cast<float>(scene().display.width), static_cast<float>(scene().display.height)});
}

std::string PhotoMaker::ScreenshotFileName(float width, float height, std::int32_t counter) {
    // A counter of 0 leaves the underscore with nothing after it: "Screenshot_1080x1920_.png".
    const std::string number = counter == 0 ? std::string() : fmt::format("{}", counter);
    return fmt::format("Screenshot_{}x{}_{}.png", width, height, number);
}

}  // namespace game
