// The repository's assets/ folder, for tests that load the real authored scene.
#pragma once

#include <string>

namespace testing_support {
std::string SourceAssetsFolder();
}
