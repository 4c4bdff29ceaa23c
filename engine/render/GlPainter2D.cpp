/*
 * Turns rectangles, images and text into one list of textured triangles and draws the list with a
 * single shader. Begin sets the viewport size and empties the list, the drawing calls append quads
 * to it, and Flush uploads and draws it. A mode number in the vertices tells the shader which kind
 * of quad it colors, so different kinds share a draw and keep their call order. Only a change of
 * image texture forces a flush midway; quads still waiting when Begin runs are dropped.
 */
#include "engine/render/GlPainter2D.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/Gl.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ShaderProgram.h"

namespace engine {
namespace {

// Positions arrive in pixels with y down. In an 800 by 600 viewport, (0, 0) maps to (-1, -1) and
// the flip of y puts it at (-1, 1), the top left corner.
const char* const kVertex = R"(
layout(location = 0) in vec4 aPositionUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aShape;  // half width, half height, radius, mode
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aPositionUv.zw;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vec2 ndc = aPositionUv.xy / uViewport * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Modes are floats, so they are told apart at the halves between them. For a 100 by 40 rectangle
// of radius 8, the middle of the right edge (50, 0) gives q = (8, -12), d = 0 and half alpha; the
// center gives d = -20 and full alpha.
const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uFont;
uniform sampler2D uImage;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vShape.w < 0.5) {
        // Signed distance to the rounded rectangle; half a pixel of blend each side of the edge.
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (vShape.w < 1.5) {
        c *= texture(uImage, vUv);
    } else {
        // Text; an outline pass (mode 3) moves the edge outward by the shift in vShape.x.
        float edge = vShape.w < 2.5 ? 0.5 : 0.5 - vShape.x;
        float s = texture(uFont, vUv).r;  // the atlas keeps the distance in red
        float w = max(fwidth(s) * 0.75, 0.002);
        c.a *= smoothstep(edge - w, edge + w, s);
    }
    fragColor = c;
}
)";

}  // namespace

std::unique_ptr<GlPainter2D> GlPainter2D::Create(const FontSet& fonts, FontAtlas& atlas, GpuResources& gpu,
                                                 int& drawCounter, ProgramBinaryCache* programs, std::string* error) {
    std::unique_ptr<GlPainter2D> p(new GlPainter2D(fonts, atlas, gpu, drawCounter));
    p->program = ShaderProgram::Create("painter 2D", kVertex, kFragment, programs, error);
    if (!p->program) return nullptr;
    glGenVertexArrays(1, &p->vao);
    glBindVertexArray(p->vao);
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so this bind
    // must come first and the buffer must keep its name afterwards.
    glBindBuffer(GL_ARRAY_BUFFER, p->buffer.name());
    const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, localX)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, halfW)));
    glBindVertexArray(0);
    p->program->Use();
    // Sampler units are stored in the program, so setting them once is enough; they must match the
    // units Flush binds.
    glUniform1i(p->program->Uniform("uFont"), 0);
    glUniform1i(p->program->Uniform("uImage"), 1);
    return p;
}

GlPainter2D::~GlPainter2D() {
    glDeleteVertexArrays(1, &vao);
}

void GlPainter2D::Begin(int w, int h) {
    // At least 1, because the vertex shader divides by the viewport size.
    width = std::max(w, 1);
    height = std::max(h, 1);
    vertices.clear();
    image = nullptr;
    weight = FontWeight::Regular;
}

void GlPainter2D::Quad(const Rect& r, const Rect& uv, Color c, float radius, float mode) {
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const auto corner = [&](float fx, float fy) {
        return Vertex{r.x + r.width * fx, r.y + r.height * fy, uv.x + uv.width * fx, uv.y + uv.height * fy,
                      c.r, c.g, c.b, c.a, (fx - 0.5f) * r.width, (fy - 0.5f) * r.height, hw, hh, radius, mode};
    };
    const Vertex tl = corner(0, 0), tr = corner(1, 0), bl = corner(0, 1), br = corner(1, 1);
    vertices.insert(vertices.end(), {tl, bl, br, tl, br, tr});
}

void GlPainter2D::FillRect(const Rect& rect, Color color, float cornerRadius) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    // Half the shorter side is the largest radius that fits: 30 asked of a 100 by 20 rectangle
    // becomes 10, giving round ends.
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    Quad(rect, {0, 0, 1, 1}, color, radius, 0);
}

// The texture is kept as a bare pointer until the next Flush, so it must outlive that call.
void GlPainter2D::DrawImage(const Rect& rect, const Texture* texture, Color tint, const Rect& uv) {
    if (!texture) {
        FillRect(rect, tint);
        return;
    }
    // A clear image (a tint at rest) must not cost the draw that a change of texture starts.
    if (rect.width <= 0 || rect.height <= 0 || tint.a <= 0) return;
    // One image texture per run: a different one draws what came before first.
    if (image && image != texture) Flush();
    // Set after the flush, which clears it. Rectangles and text leave it alone, so they can join
    // the batch of an image.
    image = texture;
    Quad(rect, uv, tint, 0, 1);
}

void GlPainter2D::DrawText(const Rect& rect, std::string_view text, float pixelSize, Color color, TextAlign align,
                           bool wrap) {
    if (color.a <= 0) return;
    glyphs.clear();
    TextLayout::Place(fonts.Get(weight), atlas, text, pixelSize, rect, align, wrap, glyphs);
    for (const TextLayout::PlacedGlyph& g : glyphs) Quad(g.quad, g.uv, color, 0, 2);
}

void GlPainter2D::DrawTextOutline(const Rect& rect, std::string_view text, float pixelSize, Color color,
                                  TextAlign align, bool wrap, float outlinePixels) {
    if (color.a <= 0 || outlinePixels <= 0) return;
    glyphs.clear();
    TextLayout::Place(fonts.Get(weight), atlas, text, pixelSize, rect, align, wrap, glyphs);
    // An outline of 2 at size 28 is 4 baked pixels, a shift of about 0.33, so the shader's edge
    // drops from 0.5 to about 0.17.
    const float shift = FontAtlas::OutlineThresholdShift(outlinePixels, pixelSize);
    for (const TextLayout::PlacedGlyph& g : glyphs) {
        Quad(g.quad, g.uv, color, 0, 3);
        // The rim's shift rides in the half-width slot, which text does not use.
        for (std::size_t i = vertices.size() - 6; i < vertices.size(); ++i) vertices[i].halfW = shift;
    }
}

// Measures with the current weight, so the text must be drawn with the same one for the size to
// hold.
Vec2 GlPainter2D::MeasureText(std::string_view text, float pixelSize, float wrapWidth) const {
    return fonts.Get(weight).Measure(text, pixelSize, wrapWidth);
}

void GlPainter2D::Flush() {
    if (vertices.empty()) return;
    // Textures first: uploading binds them, which must not disturb the units set below.
    const unsigned fontTexture = gpu.TextureName(*atlas.texture());
    // Without an image, unit 1 gets the font texture, so both samplers have a texture bound.
    const unsigned imageTexture = image ? gpu.TextureName(*image) : fontTexture;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that drawing over an opaque target keeps it
    // opaque: half alpha over 1 gives 0.5 + 0.5 = 1, where the color factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program->Use();
    glUniform2f(program->Uniform("uViewport"), static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, imageTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glBindVertexArray(vao);
    buffer.Upload(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(Vertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++drawCounter;
    glBindVertexArray(0);
    vertices.clear();
    image = nullptr;
}

}  // namespace engine
