/*
 * Schedules the return from OnActivated, so a reused object gets a new countdown with each
 * activation.
 */
#include "game/ui/ReturnToPoolAfterTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

void ReturnToPoolAfterTime::OnActivated() {
    Invoke(delay, [this] { ReturnToPool(); });
}

void ReturnToPoolAfterTime::ReturnToPool() { scene().pool.Return(gameObject()); }

}  // namespace game
