// Reads a whole small file into memory, refusing anything that is not a regular file or is
// larger than the caller's limit, so a stray device, pipe, folder or a 100 MB file is one clear
// message instead of a hang or an exhausted memory. A file that grows while it is read past the
// limit is refused too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TextFile {
public:
    enum class Status : std::uint8_t { Read = 0, Missing = 1, Unreadable = 2 };

    Status status = Status::Missing;
    std::string text;   // the whole content, when Read (may be empty)
    std::string error;  // when Missing or Unreadable: why, e.g. "it is a folder"

    // `maxBytes` is the largest size accepted, in bytes.
    static TextFile Read(const std::string& path, std::size_t maxBytes);

    // `text` (a message quoting a file's bytes) as one printable line: control characters and
    // bytes that are not UTF-8 become escapes such as \n or \xff.
    static std::string OneLine(std::string_view text);
};

}  // namespace engine
