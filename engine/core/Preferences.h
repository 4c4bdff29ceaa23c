// A small typed key-value store saved as `prefs.toml` in the app data folder, one
// `Key = value` line per key so a person can read and edit it. Saving is atomic: the new
// content goes to a temporary file that is flushed to disk and renamed over the old one, then
// the folder itself is flushed, so a crash leaves either the old or the new file.
//
// Two copies of the program may share one data folder. The first to read or save takes a lock on
// the folder and is the only one that saves; the other says so in one log line and plays on
// without saving, so neither overwrites the other's progress with its own older values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/FolderLock.h"

namespace engine {

class Preferences {
public:
    using Value = std::variant<int, float, std::string>;

    // Where the file lives; empty means in memory only (nothing is read or written).
    void SetFolder(std::string folder);
    const std::string& folder() const { return folder_; }
    std::string FilePath() const;

    // Files larger than this (bytes) are refused unread, as unreadable.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Takes the folder's lock (see above), then reads the file. A file that cannot be read or
    // parsed (empty, too large, not a regular file, broken TOML) is kept aside under a new name,
    // reported in one log line, and the store starts empty. Returns false when the file was
    // unreadable. Then checks that the folder can be written, so a store that cannot save says
    // so once, at start, in one log line.
    bool Load();
    // Writes every key; false when the folder cannot be written or another copy of the program
    // holds it. A failure is logged in one line, and later failures stay quiet until a save
    // succeeds again.
    bool Save();

    // Copies the file as it is on disk beside it, under the name a broken file is kept as, for
    // a reader that found a value it cannot use; the copy's path, or nothing when none was made.
    std::optional<std::string> KeepCopy();

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // A value stored under another type reads as missing and gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<int> FindInt(std::string_view key) const;
    std::optional<float> FindFloat(std::string_view key) const;
    std::optional<std::string> FindString(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // The file text Save would write.
    std::string Serialize() const;
    // Parses file text into the store, replacing its content; an error message on failure.
    std::optional<std::string> Parse(std::string_view text, std::string_view sourceName);

    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
    // False when another copy of the program holds the folder: this store must not write there.
    bool ClaimFolder();
    void RemoveLeftoverTemporaryFiles();
    std::string AsideName() const;
    void SetAside(const std::string& path, const std::string& error, bool owner);
    void CheckWritable();
    void ReportSaveFailure(const std::string& error);

    std::string folder_;
    bool saveFailureReported_ = false;
    bool sharedFolderReported_ = false;
    FolderLock lock_;
    std::map<std::string, Value, std::less<>> values_;
};

// How the temporary file of a save is named: the target's name, this, and six random characters.
inline constexpr std::string_view kTemporaryFileSuffix = ".tmp-";

// Writes `content` to `path` atomically (a temporary file of a unique name beside it, fsync,
// rename, fsync of the folder). Returns an error message, or nothing on success.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace engine
