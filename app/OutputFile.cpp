/*
 * Checks and carries out the file writes that the command line asks for. The check judges what
 * sits at the path, then its folder, and hands back the first objection as a message; an empty
 * result means go ahead. The writer runs the same check before it passes the content to the
 * engine's atomic write, so both refuse on the same grounds.
 */
#include "app/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Preferences.h"

namespace app {
namespace {

std::string_view KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::optional<std::string> RefuseOutputFile(std::string_view option, const std::string& file) {
    struct stat info {};
    // lstat: a link is judged as itself, not as what it points to.
    if (::lstat(file.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return fmt::format("{} '{}' is {}; give a new path or a regular file", option, file, KindOf(info.st_mode));
    } else if (errno != ENOENT) {
        // ENOENT passes because it may just mean a new path; a missing folder gives the same code
        // and is caught below.
        return fmt::format("{} '{}' cannot be looked at: {}", option, file, std::strerror(errno));
    }
    namespace fs = std::filesystem;
    const fs::path path(file);
    // A bare "shot.png" has no parent path, so the current folder is checked instead.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // With an error code the lookup does not throw; a failed one counts as a missing folder.
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored))
        return fmt::format("{} '{}': the folder '{}' does not exist", option, file, folder.string());
    if (::access(folder.c_str(), W_OK) != 0)
        return fmt::format("{} '{}': the folder '{}' cannot be written", option, file, folder.string());
    return std::nullopt;
}

std::optional<std::string> WriteOutputFile(std::string_view option, const std::string& file, std::string_view content) {
    if (auto refusal = RefuseOutputFile(option, file)) return refusal;
    if (auto failed = engine::WriteFileAtomically(file, content))
        return fmt::format("{} '{}' could not be written: {}", option, file, *failed);
    return std::nullopt;
}

}  // namespace app
