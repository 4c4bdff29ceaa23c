#include "engine/core/FolderLock.h"

#include <cerrno>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

namespace engine {

// The open folder whose descriptor carries the lock; closing it drops the lock.
struct FolderLock::Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { ::close(fd); }
    int fd;
};

FolderLock::Result FolderLock::Acquire(const std::string& folder) {
    Release();
#ifdef __EMSCRIPTEN__
    // A browser tab's file system is its own: no other copy of the program can share it.
    (void)folder;
    return Result::Unavailable;
#else
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0) ::close(fd);
        return Result::Unavailable;
    }
    // Known by the folder's identity, not its spelling, so another path to it is the same lock.
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<Descriptor>> heldHere;
    std::weak_ptr<Descriptor>& slot = heldHere[{info.st_dev, info.st_ino}];
    if ((shared = slot.lock())) {
        ::close(fd);
        return Result::Held;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::HeldByAnother : Result::Unavailable;
    }
    shared = std::make_shared<Descriptor>(fd);
    slot = shared;
    return Result::Held;
#endif
}

}  // namespace engine
