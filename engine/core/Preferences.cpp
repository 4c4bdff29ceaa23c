#include "engine/core/Preferences.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/Toml.h"

namespace engine {
namespace {

bool IsBareKey(std::string_view key) {
    if (key.empty()) return false;
    for (char ch : key) {
        const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                        ch == '_' || ch == '-';
        if (!ok) return false;
    }
    return true;
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// Shortest text that reads back as the same float, always recognisable as a float in TOML.
std::string FloatText(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    // TOML wants a digit before an exponent's fraction point: "1e-05" is valid, "1.e5" is not.
    return s;
}

bool FsyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view content) {
    // A name of its own, made exclusively: two writers of one file never share a temporary file,
    // so neither can truncate or rename the other's half-written one.
    std::string temp = path + std::string(kTemporaryFileSuffix) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::string("cannot create a temporary file beside ") + path + ": " + std::strerror(errno);
#ifndef __EMSCRIPTEN__
    // mkstemp makes it private; give it the mode an ordinary new file of this user gets. The
    // mask can only be read by setting it, and nothing else of the program makes files meanwhile.
    // (The browser's file system has no other users, and its stand-in mask of 0777 would leave
    // the saved file unreadable after a reload.)
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
#endif
    std::optional<std::string> error;
    for (std::size_t done = 0; done < content.size() && !error;) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR) error = std::string("cannot write ") + temp + ": " + std::strerror(errno);
    }
    if (!error && ::fsync(fd) != 0) error = std::string("cannot write ") + temp + ": " + std::strerror(errno);
    if (::close(fd) != 0 && !error) error = std::string("cannot write ") + temp + ": " + std::strerror(errno);
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0)
        error = std::string("cannot replace ") + path + ": " + std::strerror(errno);
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename is durable only once the folder's entry is on disk too.
    FsyncPath(FolderOf(path), O_RDONLY | O_DIRECTORY);
    return std::nullopt;
}

void Preferences::SetFolder(std::string folder) {
    if (folder != folder_) {
        lock_.Release();
        sharedFolderReported_ = false;
    }
    folder_ = std::move(folder);
}

std::string Preferences::FilePath() const { return folder_.empty() ? std::string() : folder_ + "/prefs.toml"; }

bool Preferences::Load() {
    values_.clear();
    if (folder_.empty()) return true;
    const bool owner = ClaimFolder();
    const std::string path = FilePath();
    const TextFile file = TextFile::Read(path, kMaxFileBytes);
    std::optional<std::string> error;
    if (file.status == TextFile::Status::Unreadable) {
        error = file.error;
    } else if (file.status == TextFile::Status::Read) {
        // Save always writes its heading line, so an empty file is damage, not a store without keys.
        error = file.text.empty() ? std::optional<std::string>("it is empty") : Parse(file.text, path);
    }
    if (error) {
        values_.clear();
        SetAside(path, *error, owner);
    }
    if (owner) CheckWritable();
    return !error;
}

bool Preferences::ClaimFolder() {
    if (folder_.empty() || lock_.held()) return true;
    if (sharedFolderReported_) return false;
    switch (lock_.Acquire(folder_)) {
        case FolderLock::Result::Held:
            RemoveLeftoverTemporaryFiles();
            return true;
        case FolderLock::Result::HeldByAnother:
            sharedFolderReported_ = true;
            Log::Errorf("Preferences: another copy of the game is using {}; this one plays on without saving.",
                        folder_);
            return false;
        case FolderLock::Result::Unavailable:
            break;
    }
    // No lock to be had (a file system without them): saving stays safe, as every save writes a
    // temporary file of its own; the last one to finish wins.
    return true;
}

void Preferences::RemoveLeftoverTemporaryFiles() {
    // Only the holder of the folder's lock writes here, so any temporary file is a crashed save's.
    namespace fs = std::filesystem;
    const std::string prefix = "prefs.toml" + std::string(kTemporaryFileSuffix);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 || name == "prefs.toml.tmp") fs::remove(entry.path(), error);
    }
}

std::string Preferences::AsideName() const {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    // Never over an earlier broken file: two in one second must both survive.
    const std::string base = folder_ + "/prefs.corrupt-" + stamp;
    std::string aside = base + ".toml";
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n) aside = fmt::format("{}-{}.toml", base, n);
    return aside;
}

void Preferences::SetAside(const std::string& path, const std::string& error, bool owner) {
    // The error may quote the file's bytes, line breaks included.
    const std::string why = TextFile::OneLine(error);
    if (!owner) {
        // The copy that owns the folder keeps it aside, or has just replaced it.
        Log::Errorf("Preferences: {} ({}); starting from defaults.", path, why);
        return;
    }
    const std::string aside = AsideName();
    const bool kept = std::rename(path.c_str(), aside.c_str()) == 0;
    Log::Errorf("Preferences: {} ({}); {}; starting from defaults.", path, why,
                kept ? "kept it as " + aside : std::string("could not keep it aside"));
}

std::optional<std::string> Preferences::KeepCopy() {
    if (folder_.empty() || !ClaimFolder()) return std::nullopt;
    const TextFile file = TextFile::Read(FilePath(), kMaxFileBytes);
    if (file.status != TextFile::Status::Read) return std::nullopt;
    const std::string aside = AsideName();
    if (WriteFileAtomically(aside, file.text)) return std::nullopt;
    return aside;
}

void Preferences::CheckWritable() {
    // A name of its own, so the probe never touches a file another writer is using.
    std::string probe = FilePath() + ".probe-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        ReportSaveFailure(fmt::format("cannot write in {} ({})", folder_, std::strerror(errno)));
        return;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    saveFailureReported_ = false;
}

void Preferences::ReportSaveFailure(const std::string& error) {
    if (saveFailureReported_) return;
    saveFailureReported_ = true;
    Log::Errorf("Preferences: {}; progress will not be saved.", error);
}

bool Preferences::Save() {
    if (folder_.empty()) return true;
    if (!ClaimFolder()) return false;  // said once, when another copy was found
    if (auto error = WriteFileAtomically(FilePath(), Serialize())) {
        ReportSaveFailure(*error);
        return false;
    }
    saveFailureReported_ = false;
    return true;
}

std::string Preferences::Serialize() const {
    std::string out = "# Hue Hauler preferences. Safe to edit while the game is closed.\n";
    for (const auto& [key, value] : values_) {
        out += IsBareKey(key) ? key : Quote(key);
        out += " = ";
        if (const int* i = std::get_if<int>(&value)) {
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += FloatText(*f);
        } else {
            out += Quote(std::get<std::string>(value));
        }
        out += '\n';
    }
    return out;
}

std::optional<std::string> Preferences::Parse(std::string_view text, std::string_view sourceName) {
    values_.clear();
    toml::parse_result result = toml::parse(text, sourceName);
    if (!result) {
        const auto& e = result.error();
        return fmt::format("line {}, column {}: {}", e.source().begin.line, e.source().begin.column,
                           e.description());
    }
    for (const auto& [key, node] : result.table()) {
        const std::string name(key.str());
        if (auto i = node.value_exact<std::int64_t>()) {
            if (*i < INT32_MIN || *i > INT32_MAX) return fmt::format("\"{}\" is out of the integer range", name);
            values_[name] = static_cast<int>(*i);
        } else if (auto f = node.value_exact<double>()) {
            values_[name] = static_cast<float>(*f);
        } else if (auto s = node.value_exact<std::string>()) {
            values_[name] = *s;
        } else {
            return fmt::format("\"{}\" is not an integer, a float or a string", name);
        }
    }
    return std::nullopt;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Preferences::DeleteAll() { values_.clear(); }

std::optional<int> Preferences::FindInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return std::nullopt;
}

std::optional<float> Preferences::FindFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return std::nullopt;
}

std::optional<std::string> Preferences::FindString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const { return FindInt(key).value_or(defaultValue); }

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    return FindFloat(key).value_or(defaultValue);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return FindString(key).value_or(std::string(defaultValue));
}

void Preferences::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }
void Preferences::SetFloat(std::string_view key, float value) { values_[std::string(key)] = value; }
void Preferences::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

}  // namespace engine
