/*
 * Appends one record per draw call, in drawing order, for a test to look through afterwards.
 * Fields that a kind of call does not use keep their defaults. The font weight is state that lasts
 * between calls: it is copied into text records and also chooses the font that measures. Pointers
 * into the list, such as FindText's result, hold only until the next draw call or Clear.
 */
#include "engine/render/RecordingPainter.h"

namespace engine {

void RecordingPainter::FillRect(const Rect& rect, Color color, float cornerRadius) {
    Call c;
    c.kind = Kind::Rect;
    c.rect = rect;
    c.color = color;
    c.cornerRadius = cornerRadius;
    calls_.push_back(std::move(c));
}

void RecordingPainter::DrawImage(const Rect& rect, const Texture* texture, Color tint, const Rect& uv) {
    Call c;
    c.kind = Kind::Image;
    c.rect = rect;
    c.color = tint;
    // Just the pointer is kept, so the texture must outlive any look through it.
    c.texture = texture;
    c.uv = uv;
    calls_.push_back(std::move(c));
}

void RecordingPainter::DrawText(const Rect& rect, std::string_view text, float pixelSize, Color color,
                                TextAlign align, bool wrap) {
    Call c;
    c.kind = Kind::Text;
    c.rect = rect;
    c.color = color;
    // Copied, because the view may refer to a temporary string of the caller.
    c.text = std::string(text);
    c.pixelSize = pixelSize;
    c.align = align;
    c.wrap = wrap;
    c.weight = weight;
    calls_.push_back(std::move(c));
}

void RecordingPainter::DrawTextOutline(const Rect& rect, std::string_view text, float pixelSize, Color color,
                                       TextAlign align, bool wrap, float outlinePixels) {
    DrawText(rect, text, pixelSize, color, align, wrap);
    // The record DrawText has just added is relabelled, so an outline leaves one record, and a
    // search for Kind::Text does not find it.
    calls_.back().kind = Kind::TextOutline;
    calls_.back().outlinePixels = outlinePixels;
}

Vec2 RecordingPainter::MeasureText(std::string_view text, float pixelSize, float wrapWidth) const {
    return fonts->Get(weight).Measure(text, pixelSize, wrapWidth);
}

const RecordingPainter::Call* RecordingPainter::FindText(std::string_view text, Kind kind) const {
    for (const Call& c : calls_)
        if (c.kind == kind && c.text == text) return &c;
    return nullptr;
}

void RecordingPainter::Clear() {
    calls_.clear();
    weight = FontWeight::Regular;
}

}  // namespace engine
