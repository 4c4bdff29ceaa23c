// An exclusive advisory lock on a folder between processes, held for as long as the object
// lives, so two copies of the program sharing one data folder can tell that the other one is
// there. The lock is taken on the folder itself (flock), which leaves no file behind and needs
// no write permission; the system drops it when the process ends, however it ends. Within one
// process every FolderLock of the same folder shares one lock: the process holds the folder.
#pragma once

#include <memory>
#include <string>

namespace engine {

class FolderLock {
public:
    enum class Result { Held, HeldByAnother, Unavailable };

    // Takes the lock on `folder`, giving up any lock held before. Unavailable: the folder cannot
    // be opened or the file system has no locks (the caller then goes on without one).
    Result Acquire(const std::string& folder);
    void Release() { shared.reset(); }
    bool held() const { return shared != nullptr; }

private:
    struct Descriptor;
    std::shared_ptr<Descriptor> shared;
};

}  // namespace engine
