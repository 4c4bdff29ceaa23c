// Authoring-only: a language choice and the frame shown around it while chosen; no behaviour.
#pragma once

#include <string>

namespace engine {
class Image;
}

namespace game {

struct LanguageSelectionButton {
    std::string languageCode;                 // e.g. "en", "de"
    engine::Image* selectionFrame = nullptr;  // not owned
};

}  // namespace game
