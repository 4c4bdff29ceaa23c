/*
 * Begin copies Text() into the label, so changing `version` afterwards leaves the label as it was.
 */
#include "game/devtools/VersionManager.h"

#include "engine/ui/TextLabel.h"

namespace game {

void VersionManager::Begin() { label->text = Text(); }

std::string VersionManager::Text() const { return version.empty() ? std::string() : "v" + version; }

}  // namespace game
