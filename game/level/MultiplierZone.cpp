#include "game/level/MultiplierZone.h"

namespace game {

float MultiplierZone::lastCheckTime = 0;

void MultiplierZone::Initialize() { SetupAsUncovered(); }

void MultiplierZone::RefreshLabel() {}

void MultiplierZone::SetupAsUncovered() { state = State::Uncovered; }

void MultiplierZone::SetupAsCaptured() { state = State::Captured; }

}  // namespace game
