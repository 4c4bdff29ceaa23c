/*
 * Mounts the folder and moves it in and out of IndexedDB through asynchronous calls whose outcome
 * is kept in two flags on the JS side. The constructor starts the read; ready() polls one flag and
 * transferring() the other. Flush starts a write or, while a transfer runs, leaves flushPending
 * for Update to act on in a later frame. Update also sets it when the watched file's stamp has
 * changed.
 */
#include "engine/platform/web/BrowserStorage.h"

#include <sys/stat.h>

#include <emscripten/emscripten.h>

// The transfer state lives on the JS side, where IDBFS reports completion:
// Module.browserStorage = { loaded, busy }.
EM_JS(void, huehauler_storage_mount, (const char* folderName), {
    var folder = UTF8ToString(folderName);
    var state = Module['browserStorage'] = {loaded: false, busy: true};
    try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        console.warn('Saved progress is kept for this visit only: ' + e);
        // Counts as loaded although nothing was read: the frame loop waits for ready(), which
        // would otherwise never turn true. Busy is cleared too, or every later Flush would be put
        // off.
        state.loaded = true;
        state.busy = false;
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) console.warn('Saved progress could not be read from the browser: ' + error);
        state.loaded = true;
        state.busy = false;
    });
});

EM_JS(void, huehauler_storage_write_back, (), {
    var state = Module['browserStorage'];
    state.busy = true;
    FS.syncfs(false, function(error) {
        if (error) console.warn('Saved progress could not be written to the browser: ' + error);
        state.busy = false;
    });
});

EM_JS(int, huehauler_storage_loaded, (), { return Module['browserStorage'].loaded ? 1 : 0; });
EM_JS(int, huehauler_storage_busy, (), { return Module['browserStorage'].busy ? 1 : 0; });

namespace engine {

BrowserStorage::BrowserStorage(std::string folder) : folder_(std::move(folder)) {
    huehauler_storage_mount(folder_.c_str());
}

bool BrowserStorage::ready() const { return huehauler_storage_loaded() != 0; }

bool BrowserStorage::transferring() const { return huehauler_storage_busy() != 0; }

void BrowserStorage::Flush() {
    if (transferring()) {
        flushPending = true;
        return;
    }
    flushPending = false;
    huehauler_storage_write_back();
}

BrowserStorage::Stamp BrowserStorage::StampOf(const std::string& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return {};
    // A save renames a new file over the old one, so the inode changes even within one
    // millisecond of the clock the in-memory file system stamps with.
    return {true, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

void BrowserStorage::Watch(std::string file) {
    watched = std::move(file);
    lastSeen = StampOf(watched);
}

void BrowserStorage::Update() {
    if (!watched.empty()) {
        const Stamp now = StampOf(watched);
        // A missing file has the default stamp, so creating or removing the file counts as a
        // change too.
        if (!(now == lastSeen)) flushPending = true;
        // The stamp moves on even while a transfer runs; flushPending carries the change until
        // then.
        lastSeen = now;
    }
    if (flushPending && !transferring()) Flush();
}

}  // namespace engine
