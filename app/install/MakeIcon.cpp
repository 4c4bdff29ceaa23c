// huehauler-icon [--maskable] FOLDER SIZE...: writes FOLDER/huehauler-SIZE.png for each size
// (huehauler-maskable-SIZE.png, the full-bleed picture, with --maskable), at build time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "app/install/IconArt.h"
#include "engine/render/Png.h"

// Turns each size argument into a drawn icon and then a PNG file, one at a time, so when a later
// size is refused the earlier pictures are already written. The whole argument has to be a number:
// "64px" leaves text behind it, and an empty argument reads as 0, below the lower bound. The range
// check also keeps the cast to int lossless. Status 2 means a bad command line, 1 a picture that
// could not be written.
int main(int argc, char** argv) {
    const bool maskable = argc > 1 && std::strcmp(argv[1], "--maskable") == 0;
    const int first = maskable ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: huehauler-icon [--maskable] FOLDER SIZE...\n");
        return 2;
    }
    for (int i = first + 1; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 16 || size > 1024) {
            std::fprintf(stderr, "huehauler-icon: size '%s' is not a whole number from 16 to 1024\n", argv[i]);
            return 2;
        }
        const std::string path =
            fmt::format("{}/huehauler-{}{}.png", argv[first], maskable ? "maskable-" : "", size);
        const auto shape = maskable ? app::IconArt::Shape::FullBleed : app::IconArt::Shape::RoundedTile;
        if (auto failed = engine::Png::Write(app::IconArt::Draw(static_cast<int>(size), shape), path)) {
            std::fprintf(stderr, "huehauler-icon: %s\n", failed->c_str());
            return 1;
        }
    }
    return 0;
}
