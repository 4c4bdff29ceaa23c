/*
 * Loads a file into one string with POSIX calls and reports a refusal as a status with a short
 * reason. Read opens the path first and then examines the descriptor, so the type and size it
 * checks belong to the very file it goes on to read. OneLine works apart from it, on bytes already
 * in memory, copying or escaping them. The helpers before them word the messages and measure UTF-8
 * sequences.
 */
#include "engine/core/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace engine {
namespace {

// Picks the largest unit that gives at least 1: 1536 becomes "1.5 KB", while 1023 stays "1023
// bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes >= 1024 * 1024) return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    if (bytes >= 1024) return fmt::format("{:.1f} KB", static_cast<double>(bytes) / 1024.0);
    return fmt::format("{} bytes", bytes);
}

TextFile Failed(TextFile::Status status, std::string error) {
    TextFile file;
    file.status = status;
    file.error = std::move(error);
    return file;
}

std::string OverLimit(std::size_t maxBytes) { return fmt::format("over the {} limit", SizeText(maxBytes)); }

// Length of the UTF-8 sequence starting at `at`, or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 lie beyond Unicode, so
    // these keep length 0, as does a continuation byte with no lead.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return length;
}

std::string Escape(unsigned char byte) {
    switch (byte) {
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return fmt::format("\\x{:02x}", byte);
    }
}

}  // namespace

std::string TextFile::OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            line += text[at++];
        } else if (const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(text, at) : 0) {
            line.append(text.substr(at, length));
            at += length;
        } else {
            // Only this one byte is given up, and decoding resumes at the next: 0xE2 followed by
            // "A" becomes \xe2A.
            line += Escape(byte);
            ++at;
        }
    }
    return line;
}

TextFile TextFile::Read(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so opening a named pipe with no writer cannot hang; the type check below
    // then refuses it. Regular files ignore the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return Failed(code == ENOENT ? Status::Missing : Status::Unreadable, std::strerror(code));
    }
    struct ::stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved before close, which may set errno itself.
        const int code = errno;
        ::close(fd);
        return Failed(Status::Unreadable, std::strerror(code));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failed(Status::Unreadable, S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return Failed(Status::Unreadable,
                      fmt::format("it is {}, {}", SizeText(static_cast<std::size_t>(info.st_size)), OverLimit(maxBytes)));
    }

    // The size was checked, but the file may grow while it is read: one byte past the limit
    // is enough to tell.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t used = 0;
    while (used <= maxBytes) {
        // Reached only if the file outgrew its checked size. With a limit of 100 and a size of 60,
        // the buffer goes from 61 to 101 bytes and no further, so a 101st byte proves the excess.
        if (used == text.size()) text.resize(std::min(maxBytes + 1, text.size() * 2));
        const ::ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        // A signal interrupted the call before it read anything, so it is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int code = errno;
            ::close(fd);
            return Failed(Status::Unreadable, std::strerror(code));
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (used > maxBytes) return Failed(Status::Unreadable, "it grew " + OverLimit(maxBytes) + " while it was read");
    // Cuts off the unused zero bytes; an empty file ends here as Read with empty text.
    text.resize(used);
    TextFile file;
    file.status = Status::Read;
    file.text = std::move(text);
    return file;
}

}  // namespace engine
