// The browser's Screen Wake Lock, held while the game asks for it (Display::keepAwake): the
// phone's screen does not dim or lock during a level. Browsers without the API, or that refuse
// it, leave the screen to its usual timeout; a refusal is not asked again until the game lets go
// and asks anew. The browser drops the lock whenever the page is hidden; it is taken again only
// when the game, shown again, still asks for it.
//
// For the page and its test the state is readable as Module.screenWakeLock.held.
#pragma once

namespace engine {

class WebWakeLock {
public:
    WebWakeLock();
    WebWakeLock(const WebWakeLock&) = delete;
    WebWakeLock& operator=(const WebWakeLock&) = delete;

    // Called each frame with what the game asks for; cheap when nothing changes.
    void Keep(bool awake);
};

}  // namespace engine
