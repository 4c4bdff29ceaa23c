/*
 * Returns the assets path the build supplies as HUEHAULER_SOURCE_ASSETS.
 */
#include "support/SourceAssets.h"

namespace testing_support {
std::string SourceAssetsFolder() { return HUEHAULER_SOURCE_ASSETS; }
}  // namespace testing_support
