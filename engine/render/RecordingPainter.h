// A Painter2D that draws nothing and keeps every call, for headless tests of UI code: what was
// drawn where, in which colour, with which text. Text is measured with the real fonts, so
// layouts come out as they would on screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Painter2D.h"

namespace engine {

class RecordingPainter final : public Painter2D {
public:
    enum class Kind : std::uint8_t { Rect = 0, Image = 1, Text = 2, TextOutline = 3 };

    struct Call {
        Kind kind = Kind::Rect;
        Rect rect;
        Color color;
        float cornerRadius = 0;             // Rect
        const Texture* texture = nullptr;   // Image
        Rect uv{0, 0, 1, 1};                // Image
        std::string text;                   // Text, TextOutline
        float pixelSize = 0;                // Text, TextOutline
        float outlinePixels = 0;            // TextOutline
        TextAlign align = TextAlign::UpperLeft;
        bool wrap = false;
        FontWeight weight = FontWeight::Regular;
    };

    explicit RecordingPainter(const FontSet& fonts) : fonts(&fonts) {}

    void FillRect(const Rect& rect, Color color, float cornerRadius = 0) override;
    void DrawImage(const Rect& rect, const Texture* texture, Color tint, const Rect& uv = {0, 0, 1, 1}) override;
    void DrawText(const Rect& rect, std::string_view text, float pixelSize, Color color, TextAlign align,
                  bool wrap) override;
    void DrawTextOutline(const Rect& rect, std::string_view text, float pixelSize, Color color, TextAlign align,
                         bool wrap, float outlinePixels) override;
    Vec2 MeasureText(std::string_view text, float pixelSize, float wrapWidth) const override;
    void SetFontWeight(FontWeight w) override { weight = w; }

    const std::vector<Call>& calls() const { return calls_; }
    // The first text call (or outline, with Kind::TextOutline) of exactly `text`, or nullptr.
    const Call* FindText(std::string_view text, Kind kind = Kind::Text) const;
    // Forgets the calls and goes back to Regular, as at the start of a frame.
    void Clear();

private:
    const FontSet* fonts;
    FontWeight weight = FontWeight::Regular;
    std::vector<Call> calls_;
};

}  // namespace engine
