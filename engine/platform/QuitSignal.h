// SIGTERM and SIGINT as a polite quit request: the handler only raises a flag, and the frame
// loop turns it into scene.Quit() at the next frame, so components still get OnQuit.
#pragma once

namespace engine {

class QuitSignal {
public:
    static void Install();
    static bool Requested();
};

}  // namespace engine
