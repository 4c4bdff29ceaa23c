// Keeps one folder of the program's in-memory file system in the browser's IndexedDB through
// emscripten's IDBFS, so what the game saves there survives a reload or a closed tab.
//
// The folder is read from IndexedDB once, asynchronously, when the storage is made; nothing may
// read it before ready() (the frame loop waits for it). Writing back is asynchronous too: Flush
// after every save. Only one transfer runs at a time; a flush asked for during one follows it.
// When the browser refuses IndexedDB (private windows of some browsers) the folder still works
// in memory for the session, and one console warning says that progress will not be kept.
#pragma once

#include <string>
#include <sys/types.h>

namespace engine {

class BrowserStorage {
public:
    // Creates `folder` (an absolute path such as "/data") when missing and mounts IDBFS there.
    explicit BrowserStorage(std::string folder);
    BrowserStorage(const BrowserStorage&) = delete;
    BrowserStorage& operator=(const BrowserStorage&) = delete;

    const std::string& folder() const { return folder_; }
    // The first read from IndexedDB has finished (or failed, leaving the folder as it was).
    bool ready() const;

    // Writes the folder back to IndexedDB now, or right after the transfer in flight.
    void Flush();
    // From now on, Update flushes whenever `file` is written, replaced or removed, so any save
    // reaches IndexedDB without its writer knowing. Call once ready(), before anything writes.
    void Watch(std::string file);
    // Once a frame: a cheap look at the watched file, and the start of a flush that was asked
    // for while another transfer ran.
    void Update();

private:
    struct Stamp {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& file);
    bool transferring() const;

    std::string folder_;
    std::string watched;  // empty: none
    Stamp lastSeen;
    bool flushPending = false;
};

}  // namespace engine
