/*
 * Hands this screen's backgrounds and panels to PopIn and reports the duration.
 */
#include "game/ui/DefeatScreen.h"

#include "engine/core/Scene.h"
#include "game/ui/PopIn.h"

namespace game {

float DefeatScreen::AppearUI() {
    PopIn::Appear(scene().tweens, blackBGs, RTs, appearTime);
    return appearTime;
}

}  // namespace game
