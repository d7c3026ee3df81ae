#pragma once
// Where the edit-time import reads the spreadsheets and writes the assets. The defaults
// follow the content folder; the import tool can point both elsewhere.
#include <string>

namespace Sylvark {

class ExcelConfig {
public:
    // The content folder + "/Games/Sylvark/Excels/".
    static std::string excelsFolderPath;
    // The content folder + "/Sylvark/DataAssets/": assets there load under their resource paths.
    static std::string assetPath;

    static constexpr const char* levelExcelName = "LevelDispose.xlsx";
    static constexpr const char* enemyExcelName = "EnemyDispose.xlsx";

    // Recomputes both folders from eng::Paths::contentDir().
    static void ResetToContentDir();
};

} // namespace Sylvark
