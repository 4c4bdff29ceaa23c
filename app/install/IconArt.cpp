#include "app/install/IconArt.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using engine::Color;

// Each pixel averages kSamples x kSamples points, which smooths every edge of the shapes.
constexpr int kSamples = 4;

// Inside a box centred at (cx, cy) with half sizes (hx, hy) and corner radius r (all in 0..1).
bool InRoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    const float dx = std::max(std::abs(x - cx) - (hx - r), 0.0f);
    const float dy = std::max(std::abs(y - cy) - (hy - r), 0.0f);
    return dx * dx + dy * dy <= r * r;
}

// The picture at one point of the unit square, y down.
Color Scene(float x, float y) {
    const float horizon = 0.42f;
    const Color skyTop{0.42f, 0.68f, 0.96f, 1}, skyLow{0.93f, 0.96f, 1.0f, 1};
    const Color seaFar{0.86f, 0.93f, 1.0f, 1}, seaNear{0.56f, 0.78f, 0.98f, 1};
    Color c = y < horizon ? Lerp(skyTop, skyLow, std::pow(y / horizon, 1.5f))
                          : Lerp(seaFar, seaNear, (y - horizon) / (1 - horizon));
    // The road narrows to a point on the horizon, with a white edge line each side.
    if (y > horizon) {
        const float t = (y - horizon) / (1 - horizon);
        const float half = 0.02f + 0.36f * t;
        const float off = std::abs(x - 0.5f);
        if (off < half) c = Color{0.29f, 0.31f, 0.36f, 1};
        if (off > half * 0.86f && off < half * 0.93f) c = Color{0.97f, 0.97f, 0.97f, 1};
    }
    // The tower: three boxes in three game colours, a shadow line between them.
    const Color boxes[] = {{0.98f, 0.31f, 0.36f, 1}, {1.0f, 0.78f, 0.2f, 1}, {0.2f, 0.55f, 0.98f, 1}};
    for (int i = 0; i < 3; ++i) {
        const float cy = 0.27f + 0.135f * static_cast<float>(i);
        if (InRoundedBox(x, y, 0.5f, cy, 0.13f, 0.062f, 0.03f)) {
            const bool lit = y < cy - 0.035f;  // the top face catches the sun
            c = lit ? Lerp(boxes[i], Color::White(), 0.3f) : boxes[i];
        }
    }
    // The truck under the tower: a white body with a dark window and two wheels.
    if (InRoundedBox(x, y, 0.5f, 0.74f, 0.17f, 0.075f, 0.035f)) c = Color{0.98f, 0.98f, 0.99f, 1};
    if (InRoundedBox(x, y, 0.5f, 0.725f, 0.1f, 0.03f, 0.012f)) c = Color{0.24f, 0.3f, 0.42f, 1};
    for (float wheelX : {0.37f, 0.63f})
        if (InRoundedBox(x, y, wheelX, 0.83f, 0.04f, 0.035f, 0.02f)) c = Color{0.12f, 0.12f, 0.14f, 1};
    return c;
}

}  // namespace

engine::Texture IconArt::Draw(int pixels, Shape shape) {
    const bool tile = shape == Shape::RoundedTile;
    // The safe circle of a maskable icon has 80 % of the side as its diameter; the picture is
    // drawn into it and its edges run on to the border.
    const float scale = tile ? 1.0f : 0.8f;
    pixels = std::clamp(pixels, 16, 1024);
    engine::Texture image(pixels, pixels);
    const float step = 1.0f / static_cast<float>(pixels * kSamples);
    for (int py = 0; py < pixels; ++py) {
        for (int px = 0; px < pixels; ++px) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px * kSamples + sx) + 0.5f) * step;
                    const float y = (static_cast<float>(py * kSamples + sy) + 0.5f) * step;
                    if (tile && !InRoundedBox(x, y, 0.5f, 0.5f, 0.47f, 0.47f, 0.1f)) continue;
                    const Color c = Scene(std::clamp(0.5f + (x - 0.5f) / scale, 0.0f, 1.0f),
                                          std::clamp(0.5f + (y - 0.5f) / scale, 0.0f, 1.0f));
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + 1};
                }
            }
            // Colour is the mean over the covered samples; alpha is the covered share.
            const float covered = sum.a;
            if (covered == 0) continue;
            const float n = static_cast<float>(kSamples * kSamples);
            image.SetPixel(px, py, {sum.r / covered, sum.g / covered, sum.b / covered, covered / n});
        }
    }
    return image;
}

}  // namespace app
