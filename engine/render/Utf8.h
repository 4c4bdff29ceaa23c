// Decoding of UTF-8 text one code point at a time. Malformed bytes decode as U+FFFD, one per
// byte, so any byte string can be measured and drawn.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // The code point at `i`; moves `i` past it. `i` must be < text.size().
    static char32_t Next(std::string_view text, std::size_t& i) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char b0 = byte(i);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            ++i;
            return b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            ++i;
            return kReplacement;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            ++i;
            return kReplacement;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char b = byte(i + static_cast<std::size_t>(k));
            if ((b & 0xC0) != 0x80) {
                ++i;
                return kReplacement;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        return cp;
    }
};

}  // namespace engine
