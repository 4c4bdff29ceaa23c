/*
 * Installs one handler for both signals and lets the caller poll the flag it sets.
 */
#include "engine/platform/QuitSignal.h"

#include <csignal>

namespace engine {
namespace {

// Stays 1 once set; the standard lets a signal handler write this type.
volatile std::sig_atomic_t requested = 0;

extern "C" void OnQuitSignal(int) { requested = 1; }

}  // namespace

void QuitSignal::Install() {
    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGINT, OnQuitSignal);
}

bool QuitSignal::Requested() { return requested != 0; }

}  // namespace engine
