/*
 * Builds both import folders from the content folder at static initialisation; a content folder
 * changed later reaches them only through ResetToContentDir, which overwrites folders set by hand.
 */
#include "game/config/ExcelConfig.h"

#include "engine/core/Paths.h"

namespace Sylvark {
namespace {
std::string contentRoot() { return eng::Paths::contentDir().string(); }
} // namespace

std::string ExcelConfig::excelsFolderPath = contentRoot() + "/Games/Sylvark/Excels/";
std::string ExcelConfig::assetPath = contentRoot() + "/Sylvark/DataAssets/";

void ExcelConfig::ResetToContentDir() {
    excelsFolderPath = contentRoot() + "/Games/Sylvark/Excels/";
    assetPath = contentRoot() + "/Sylvark/DataAssets/";
}

} // namespace Sylvark
