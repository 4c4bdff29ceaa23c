/*
 * Keeps one lock record on the JS side, made by the constructor and read by each Keep. The browser
 * answers a request later, so the record's pending, refused and sentinel fields stop a call made
 * every frame from asking twice.
 */
#include "engine/platform/web/WebWakeLock.h"

#include <emscripten/emscripten.h>

EM_JS(void, huehauler_wake_lock_start, (), {
    var lock = Module['screenWakeLock'] = {'held': false, sentinel: null, pending: false, refused: false};
    // The browser releases the lock of a hidden page itself; a page made to look hidden (the
    // browser test) is released the same way.
    document.addEventListener('visibilitychange', function() {
        if (document.hidden && lock.sentinel) lock.sentinel.release();
    });
});

EM_JS(void, huehauler_wake_lock_keep, (int awake), {
    var lock = Module['screenWakeLock'];
    if (!awake) {
        lock.refused = false;
        // The release listener clears the sentinel, not this line. A request granted after the
        // game let go is released by the next Keep(false).
        if (lock.sentinel) lock.sentinel.release();
        return;
    }
    if (lock.sentinel || lock.pending || lock.refused || document.hidden || !navigator.wakeLock) return;
    lock.pending = true;
    navigator.wakeLock.request('screen').then(function(sentinel) {
        lock.pending = false;
        lock.sentinel = sentinel;
        lock['held'] = true;
        sentinel.addEventListener('release', function() {
            // A late release event of an earlier lock must not clear the record of a newer one.
            if (lock.sentinel !== sentinel) return;
            lock.sentinel = null;
            lock['held'] = false;
        });
    }, function() {
        lock.pending = false;
        lock.refused = true;
    });
});

namespace engine {

WebWakeLock::WebWakeLock() {
    huehauler_wake_lock_start();
}

void WebWakeLock::Keep(bool awake) {
    huehauler_wake_lock_keep(awake ? 1 : 0);
}

}  // namespace engine
