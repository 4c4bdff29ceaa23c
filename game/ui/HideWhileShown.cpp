/*
 * Mirrors its own activation, inverted, onto hidden without remembering that object's earlier
 * state.
 */
#include "game/ui/HideWhileShown.h"

#include "engine/core/GameObject.h"

namespace game {

void HideWhileShown::OnActivated() { hidden->SetActive(false); }

void HideWhileShown::OnDeactivated() { hidden->SetActive(true); }

}  // namespace game
