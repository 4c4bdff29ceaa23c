// Shader programs kept between launches: made again from the driver's binary, and compiled anew
// whenever what was kept is not good. Needs a window (under Xvfb in `make test`).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/ShaderProgram.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One triangle that covers the whole window, its corners picked by gl_VertexID so that no vertex
// buffer is needed. The corners at 3.0 reach past the clip range of -1 to 1, which leaves no part
// of the window bare.
constexpr const char* kVertex = R"(
void main() {
    vec2 corners[3] = vec2[](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}
)";
constexpr const char* kOrange = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.5, 0.0, 1.0); }
)";
constexpr const char* kBlue = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.25, 1.0, 1.0); }
)";

// A file that cannot be opened reads as an empty string, so callers that need its content check
// for that.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int CacheLines(const LogCapture& log) {
    int count = 0;
    // Searching backwards from position 0 can match only at the very start, so this counts lines
    // that begin with the prefix and adds 1 or 0 for each.
    for (const LogCapture::Line& line : log.Lines()) count += line.text.rfind("Shader cache: ", 0) == 0;
    return count;
}

// Gives each test an open window with its GL context and a cache folder of its own, which the
// cache itself has to create. Tests are skipped where there is no display or where the driver
// offers no program binaries.
class ProgramBinaryCacheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (make test)";
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // the GL driver keeps allocations for the life of the process
#endif
        std::string error;
        window = Window::Open({"program cache test", 64, 64, false}, &error);
        ASSERT_TRUE(window) << error;
        // Asked only after the window is open, because what the driver supports can be queried
        // only with a current GL context.
        if (!ProgramBinaryCache(folder.string()).enabled()) GTEST_SKIP() << "this driver keeps no program binaries";
        // The shaders read no attributes, but a core profile context still refuses to draw without
        // a bound vertex array.
        glGenVertexArrays(1, &vao);
    }
    void TearDown() override {
        // Has to come before the window goes, since the context that owns the vertex array goes
        // with it. The id is still 0 when SetUp ended early.
        if (vao) glDeleteVertexArrays(1, &vao);
        window.reset();
        fs::remove_all(root);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    // The colour the program paints over the whole window, read back from its middle.
    std::uint32_t Paints(const ShaderProgram& program) {
        glViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        program.Use();
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        unsigned char rgba[4] = {};
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Packs the pixel as 0xRRGGBB and leaves alpha out, ready to compare with the constants
        // below.
        return rgba[0] << 16 | rgba[1] << 8 | rgba[2];
    }

    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("huehauler_programs_" + std::to_string(::getpid()));
    fs::path folder = root / "shader-cache";
    std::unique_ptr<Window> window;
    unsigned vao = 0;
};

// The shader colours as 8-bit channels: 0.5 * 255 = 127.5 is read back as 0x80, and 0.25 * 255 =
// 63.75 as 0x40.
constexpr std::uint32_t kOrangePixel = 0xff8000, kBluePixel = 0x0040ff;

TEST_F(ProgramBinaryCacheWindow, AProgramIsKeptAndMadeAgainFromItsBinaryAtTheNextLaunch) {
    std::string error;
    ProgramBinaryCache first(folder.string());
    auto compiled = ShaderProgram::Create("orange fill", kVertex, kOrange, &first, &error);
    ASSERT_TRUE(compiled) << error;
    EXPECT_EQ(first.stored(), 1);
    EXPECT_EQ(first.loaded(), 0);
    // The file is named after the program, with the space turned into a dash.
    EXPECT_TRUE(fs::is_regular_file(folder / "orange-fill.bin"));

    // A second cache object on the same folder plays the next launch: it shares nothing with the
    // first but the files.
    ProgramBinaryCache next(folder.string());
    auto kept = ShaderProgram::Create("orange fill", kVertex, kOrange, &next, &error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(next.loaded(), 1);
    EXPECT_EQ(next.stored(), 0);
    EXPECT_EQ(Paints(*compiled), kOrangePixel);
    EXPECT_EQ(Paints(*kept), kOrangePixel);

    // Without a cache nothing is read or written.
    EXPECT_TRUE(ShaderProgram::Create("orange fill", kVertex, kBlue, nullptr, &error));
    EXPECT_EQ(Paints(*ShaderProgram::Create("orange fill", kVertex, kOrange, nullptr, &error)), kOrangePixel);
}

TEST_F(ProgramBinaryCacheWindow, AnEntryThatIsNotGoodIsCompiledAnewAndReplaced) {
    std::string error;
    ProgramBinaryCache maker(folder.string());
    ASSERT_TRUE(ShaderProgram::Create("fill", kVertex, kOrange, &maker, &error)) << error;
    const std::string good = ReadFile(folder / "fill.bin");
    ASSERT_FALSE(good.empty());

    struct Case {
        const char* what;
        std::string bytes;
        bool reported;  // a file that does not read is one line; one made from other sources is none
    };
    // The first four entries are damaged and are asked for with the orange source they came from.
    // The last is intact but is asked for with the blue source, so it must be passed over for its
    // content, without a log line.
    const Case cases[] = {
        {"empty", "", true},
        {"not a kept program", "just some text\n", true},
        {"cut short", good.substr(0, good.size() / 2), true},
        {"one byte too many", good + "x", true},
        {"made from other sources", good, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(folder / "fill.bin", c.bytes);
        // Made before the cache, so that a line logged while the cache is being constructed would
        // be counted too.
        LogCapture log;
        ProgramBinaryCache cache(folder.string());
        // The kept entry is orange's; asking for blue must never give the orange program.
        const char* fragment = c.reported ? kOrange : kBlue;
        auto program = ShaderProgram::Create("fill", kVertex, fragment, &cache, &error);
        ASSERT_TRUE(program) << error;
        EXPECT_EQ(cache.loaded(), 0);
        EXPECT_EQ(cache.stored(), 1) << "the entry is replaced";
        EXPECT_EQ(Paints(*program), c.reported ? kOrangePixel : kBluePixel);
        EXPECT_EQ(CacheLines(log), c.reported ? 1 : 0);

        // A fresh cache has to load what was just stored, which shows that the bad file was really
        // overwritten on disk.
        ProgramBinaryCache next(folder.string());
        ASSERT_TRUE(ShaderProgram::Create("fill", kVertex, fragment, &next, &error));
        EXPECT_EQ(next.loaded(), 1) << "the replaced entry is good";
        WriteFile(folder / "fill.bin", good);
    }
}

TEST_F(ProgramBinaryCacheWindow, AFolderThatCannotBeWrittenCostsOneLineAndNoProgram) {
    fs::create_directories(root);
    // A plain file in the middle of the path makes creating the folder fail whatever rights the
    // test runs with.
    WriteFile(root / "not-a-folder", "a file where the cache's folder would go");
    LogCapture log;
    ProgramBinaryCache cache((root / "not-a-folder" / "shader-cache").string());
    std::string error;
    auto orange = ShaderProgram::Create("orange", kVertex, kOrange, &cache, &error);
    auto blue = ShaderProgram::Create("blue", kVertex, kBlue, &cache, &error);
    ASSERT_TRUE(orange && blue) << error;
    EXPECT_EQ(Paints(*orange), kOrangePixel);
    EXPECT_EQ(Paints(*blue), kBluePixel);
    EXPECT_EQ(cache.stored(), 0);
    // Two programs went through the failing cache, yet the trouble is reported once and not once
    // for each program.
    EXPECT_EQ(CacheLines(log), 1);
}

}  // namespace
