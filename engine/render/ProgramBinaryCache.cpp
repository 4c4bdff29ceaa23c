/*
 * Keeps linked GL programs as one file each and turns them back into programs. Load reads and
 * parses the file, compares the identity and hands the binary to the driver; a failure at any of
 * these steps returns 0, and the program has to be compiled. Store writes the layout Parse
 * expects: magic, identity length, identity, format, binary length, binary. Both build the
 * identity as driver strings followed by the sources, so a change to the layout or the identity
 * must be made on both sides.
 */
#include "engine/render/ProgramBinaryCache.h"

#include <cstdint>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/render/Gl.h"

namespace engine {
#ifndef __EMSCRIPTEN__
namespace {

// Eight characters without a terminating zero, so sizeof is the exact length to write and compare.
constexpr char kMagic[8] = {'H', 'H', 'G', 'L', 'P', 'R', 'G', '1'};
// Far above any real program's binary (a few hundred KiB); a larger file is not ours.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// The driver as far as its binaries go: a binary is only good for the driver that wrote it.
std::string DriverIdentity() {
    // The newline after each string keeps neighbours apart: without it "ab" then "c" would equal
    // "a" then "bc". A null string counts as an empty one.
    std::string identity;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        identity += text ? text : "";
        identity += '\n';
    }
    return identity;
}

// The entry points are tested first because calling one the driver does not supply would crash.
// Version 4.1 and later is accepted by number; a 4.0 context has to list the extension.
bool DriverKeepsBinaries() {
    if (!glGetProgramBinary || !glProgramBinary || !glProgramParameteri) return false;
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    bool api = major > 4 || (major == 4 && minor >= 1);
    GLint extensions = 0;
    // The count stays 0 when the version already suffices, and the loop below then does not run.
    if (!api) glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !api; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        api = name && std::strcmp(name, "GL_ARB_get_program_binary") == 0;
    }
    // A driver can have the calls and yet offer no format, which leaves nothing to store. The
    // count also stays 0 without the API, so one test answers both cases.
    GLint formats = 0;
    if (api) glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// The value goes out in the machine's own byte order, and Reader::U32 reads it back the same way.
void PutU32(std::string& out, std::uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    out.append(bytes, 4);
}

// Reads the file's fields in order; any field past the end makes the whole read fail.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest(bytes) {}
    std::optional<std::uint32_t> U32() {
        if (rest.size() < 4) return std::nullopt;
        std::uint32_t value;
        // Copied rather than read through a cast pointer: after an identity of arbitrary length
        // the field may start at an unaligned address.
        std::memcpy(&value, rest.data(), 4);
        rest.remove_prefix(4);
        return value;
    }
    std::optional<std::string_view> Bytes(std::size_t count) {
        // Comparing with what is left before cutting makes a corrupt length, say four billion,
        // fail instead of reaching past the buffer.
        if (rest.size() < count) return std::nullopt;
        std::string_view part = rest.substr(0, count);
        rest.remove_prefix(count);
        return part;
    }
    bool AtEnd() const { return rest.empty(); }

private:
    std::string_view rest;
};

// The views point into the bytes given to Parse and are valid only while that string lives; Load
// keeps it in a local for as long as it uses the entry.
struct Entry {
    std::string_view identity;
    std::uint32_t format = 0;
    std::string_view binary;
};

std::optional<Entry> Parse(std::string_view bytes) {
    Reader in(bytes);
    const auto magic = in.Bytes(sizeof kMagic);
    if (!magic || std::memcmp(magic->data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    Entry entry;
    const auto identityLength = in.U32();
    const auto identity = identityLength ? in.Bytes(*identityLength) : std::nullopt;
    // Reading goes on after a failed field, since Reader checks its bounds on each call and the
    // single test below rejects the result.
    const auto format = in.U32();
    const auto binaryLength = in.U32();
    const auto binary = binaryLength ? in.Bytes(*binaryLength) : std::nullopt;
    // The lengths must account for the whole file: an identity of 10 bytes and a binary of 100
    // need exactly 8 + 4 + 10 + 4 + 4 + 100 = 130 bytes. One byte more or less is refused, as is
    // an empty binary.
    if (!identity || !format || !binary || binary->empty() || !in.AtEnd()) return std::nullopt;
    return Entry{*identity, *format, *binary};
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size is tested before the buffer is allocated, so a file above 16 MiB costs no memory.
    if (error || size > kMaxFileBytes || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank since its size was taken comes up short here and counts as unreadable.
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

}  // namespace
#endif

ProgramBinaryCache ProgramBinaryCache::InDataFolder(const std::string& dataFolder) {
    // An empty folder stays empty; adding the suffix would turn it into "/shader-cache" at the
    // root of the disk.
    return ProgramBinaryCache(dataFolder.empty() ? std::string() : dataFolder + "/shader-cache");
}

bool ProgramBinaryCache::enabled() {
#ifdef __EMSCRIPTEN__
    return false;  // WebGL 2 has no program binaries
#else
    if (folder.empty()) return false;
    // The answer replaces the -1 as 0 or 1, so the driver is asked once per cache object. That
    // first call needs the context, while an empty folder returns before touching GL.
    if (supported < 0) supported = DriverKeepsBinaries();
    return supported;
#endif
}

std::string ProgramBinaryCache::FileOf(std::string_view name) const {
    std::string file;
    // Replacing everything else with '-' keeps path separators out of the file name: "ui/text"
    // becomes "ui-text.bin". The cast is needed because isalnum is undefined for negative char
    // values.
    for (char c : name) file += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '-';
    return folder + "/" + file + ".bin";
}

unsigned ProgramBinaryCache::Load(std::string_view name, std::string_view sources) {
#ifdef __EMSCRIPTEN__
    (void)name, (void)sources;
    return 0;
#else
    if (!enabled()) return 0;
    const std::string path = FileOf(name);
    std::error_code missing;
    // No file is the normal state of a first launch, so it returns without the warning an
    // unreadable file gets.
    if (!std::filesystem::exists(path, missing)) return 0;
    const std::optional<std::string> bytes = ReadWhole(path);
    const std::optional<Entry> entry = bytes ? Parse(*bytes) : std::nullopt;
    if (!entry) {
        Log::Warningf("Shader cache: {} does not read; the program '{}' is compiled and the file replaced.", path, name);
        return 0;
    }
    // Another driver's, or older sources': not an error, the cache simply follows.
    if (entry->identity != DriverIdentity() + std::string(sources)) return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, entry->format, entry->binary.data(), static_cast<GLsizei>(entry->binary.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // The driver may refuse a binary even when the identity matches. The link status tells, and
    // the unusable program is deleted so that it does not leak.
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    ++loaded_;
    return program;
#endif
}

void ProgramBinaryCache::Store(std::string_view name, std::string_view sources, unsigned program) {
#ifdef __EMSCRIPTEN__
    (void)name, (void)sources, (void)program;
#else
    if (!enabled()) return;
    GLint length = 0;
    // The driver is asked for the size first, because the buffer must exist before the binary is
    // fetched. Zero means it has none for this program.
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    const std::string identity = DriverIdentity() + std::string(sources);
    std::string file(kMagic, sizeof kMagic);
    PutU32(file, static_cast<std::uint32_t>(identity.size()));
    file += identity;
    PutU32(file, format);
    PutU32(file, static_cast<std::uint32_t>(written));
    // Only the bytes actually written are kept; the buffer was sized by the earlier query and may
    // be longer.
    file.append(binary.data(), static_cast<std::size_t>(written));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Holds the message of the step that failed, or nothing on success. A folder that already
    // exists is no error, and the file is attempted only once the folder is there.
    std::optional<std::string> failed = error ? std::optional<std::string>(fmt::format("cannot make {}: {}", folder, error.message()))
                                              : WriteFileAtomically(FileOf(name), file);
    if (!failed) {
        ++stored_;
        return;
    }
    // The flag limits this to one warning per cache object, however many programs fail to be
    // stored.
    if (!writeFailureReported)
        Log::Warningf("Shader cache: {}; programs are compiled at every launch.", *failed);
    writeFailureReported = true;
#endif
}

}  // namespace engine
