// Linked GL programs kept on disk between launches. Compiling GLSL is the dearest thing a driver
// does at start-up: under Mesa's software renderer the compiler's own tables stay in memory for
// the rest of the run (about 8 MiB) and its work delays the first frame, and phone drivers are
// known for the same. A program made from the driver's own binary of it skips the compiler.
//
// One file per program, named after it, holds the driver's identity and the exact sources next
// to the binary: an entry another driver, driver version or source text made is compiled anew
// and replaced, as is one the driver refuses. A file that does not read costs one log line and a
// compile; a folder that cannot be written costs one log line and a compile every launch.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class ProgramBinaryCache {
public:
    // The cache of a data folder (its "shader-cache" folder); "" keeps nothing.
    static ProgramBinaryCache InDataFolder(const std::string& dataFolder);
    explicit ProgramBinaryCache(std::string folder) : folder(std::move(folder)) {}

    // Needs a current context. A program linked from the binary kept for `name`, when this driver
    // made it from exactly `sources`; 0 otherwise.
    unsigned Load(std::string_view name, std::string_view sources);
    // Needs a current context. Keeps the binary of the linked `program` for `name`.
    void Store(std::string_view name, std::string_view sources, unsigned program);
    // Whether programs linked for the cache should be asked to keep their binary.
    bool enabled();

    const std::string& folderPath() const { return folder; }
    int loaded() const { return loaded_; }  // programs made from a kept binary so far
    int stored() const { return stored_; }

private:
    std::string FileOf(std::string_view name) const;
    std::string folder;
    int loaded_ = 0, stored_ = 0;
    bool writeFailureReported = false;
    int supported = -1;  // unknown until a context is asked
};

}  // namespace engine
