// The Painter2D of the window: every call becomes two triangles in one vertex stream, drawn by
// one shader that fills rounded rectangles (anti-aliased by their distance to the edge), tints
// images and renders distance-field text from the shared font atlas. A run of calls costs one
// draw; only a change of image texture (or Flush) starts another. Needs a current context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Painter2D.h"
#include "engine/render/StreamBuffer.h"
#include "engine/render/TextLayout.h"

namespace engine {

class GpuResources;
class ProgramBinaryCache;
class ShaderProgram;

class GlPainter2D final : public Painter2D {
public:
    // Nothing (and `error`) when the shader does not build.
    static std::unique_ptr<GlPainter2D> Create(const FontSet& fonts, FontAtlas& atlas, GpuResources& gpu,
                                               int& drawCounter, ProgramBinaryCache* programs, std::string* error);
    ~GlPainter2D() override;

    // Starts a frame of `width` x `height` pixels on the bound framebuffer.
    void Begin(int width, int height);
    // Draws what is pending; the frame's calls are all on screen afterwards.
    void Flush();

    void FillRect(const Rect& rect, Color color, float cornerRadius = 0) override;
    void DrawImage(const Rect& rect, const Texture* texture, Color tint, const Rect& uv = {0, 0, 1, 1}) override;
    void DrawText(const Rect& rect, std::string_view text, float pixelSize, Color color, TextAlign align,
                  bool wrap) override;
    void DrawTextOutline(const Rect& rect, std::string_view text, float pixelSize, Color color, TextAlign align,
                         bool wrap, float outlinePixels) override;
    Vec2 MeasureText(std::string_view text, float pixelSize, float wrapWidth) const override;
    void SetFontWeight(FontWeight w) override { weight = w; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float localX, localY;        // from the rectangle's centre, pixels
        float halfW, halfH, radius;  // of the rectangle, pixels
        float mode;                  // 0 fill, 1 image, 2 text, 3 text outline (halfW: its shift)
    };
    GlPainter2D(const FontSet& fonts, FontAtlas& atlas, GpuResources& gpu, int& drawCounter)
        : fonts(fonts), atlas(atlas), gpu(gpu), drawCounter(drawCounter) {}
    void Quad(const Rect& r, const Rect& uv, Color c, float radius, float mode);

    const FontSet& fonts;
    FontAtlas& atlas;
    GpuResources& gpu;
    int& drawCounter;
    std::unique_ptr<ShaderProgram> program;
    unsigned vao = 0;
    StreamBuffer buffer;
    std::vector<Vertex> vertices;
    std::vector<TextLayout::PlacedGlyph> glyphs;
    const Texture* image = nullptr;  // the image texture of the pending run
    int width = 1, height = 1;
    FontWeight weight = FontWeight::Regular;
};

}  // namespace engine
