// huehauler-icon FOLDER SIZE...: writes FOLDER/huehauler-SIZE.png for each size, at build time.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "app/install/IconArt.h"
#include "engine/render/Png.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: huehauler-icon FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 16 || size > 1024) {
            std::fprintf(stderr, "huehauler-icon: size '%s' is not a whole number from 16 to 1024\n", argv[i]);
            return 2;
        }
        const std::string path = fmt::format("{}/huehauler-{}.png", argv[1], size);
        if (auto failed = engine::Png::Write(app::IconArt::Draw(static_cast<int>(size)), path)) {
            std::fprintf(stderr, "huehauler-icon: %s\n", failed->c_str());
            return 1;
        }
    }
    return 0;
}
