// sylvark-import: reads LevelDispose.xlsx and EnemyDispose.xlsx and writes the level and
// enemy-mix data assets the game loads. Both sheets are checked, alone and against each
// other, before anything is written; a failure writes nothing.
// Exit codes: 0 success, 2 usage error, 1 any other failure (one line per reason on stderr).
#include "tools/common/ParseCli.h"
#include "engine/core/Paths.h"
#include "engine/data/Files.h"
#include "game/config/DataAssets.h"
#include "game/config/EnemyManager.h"
#include "game/config/ExcelConfig.h"
#include "game/config/ExcelTool.h"
#include "game/config/ItemManager.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Sylvark;

namespace {

constexpr const char* kProgram = "sylvark-import";

// An asset-rule fault found in a sheet's records, told in the sheet's terms: record n sits
// on spreadsheet row n + 1 (row 1 is the header).
std::string sheetFault(const DataError& e, const std::string& sheet) {
    std::string out = sheet;
    // A row of 0 means the fault belongs to no single record, so no position is given. Record 3 is
    // told as row 4.
    if (e.row > 0) out += ": row " + std::to_string(e.row + 1) + " (record " + std::to_string(e.row) + ")";
    if (!e.field.empty()) out += ", field " + e.field;
    return out + ": " + e.message;
}

// Keeps only the last part of the resource path, so "A/B" becomes B.json directly in the folder.
// The ending is appended, not substituted, so a dot in the name survives.
fs::path assetFile(const fs::path& folder, const char* resourcePath) {
    return folder / (fs::path(resourcePath).filename().string() + ".json");
}

// A file that is missing, unreadable or beyond the 64 MiB limit counts as different, which makes
// --check report it as stale.
bool sameAsFile(const fs::path& file, const std::string& text) {
    std::string current, error;
    return eng::readWholeFile(file, 64u << 20, current, error) && current == text;
}

// Works in stages that must keep their order: read both sheets, check each alone, check them
// together, build both texts, then compare or write. Returns the process exit code. Exceptions are
// left to main, which turns them into exit code 1.
int run(const std::string& excelsDir, const std::string& assetsDir, bool check) {
    if (!fs::is_directory(excelsDir)) {
        std::fprintf(stderr, "%s: spreadsheet folder %s does not exist\n", kProgram, excelsDir.c_str());
        return 1;
    }
    const std::string levelSheet = (fs::path(excelsDir) / ExcelConfig::levelExcelName).string();
    const std::string enemySheet = (fs::path(excelsDir) / ExcelConfig::enemyExcelName).string();

    // Faults are collected instead of returned at once, so one run can report a problem in each
    // sheet.
    std::vector<std::string> faults;
    ExcelError enemyError, levelError;
    EnemyManager enemies;
    ItemManager levels;
    enemies.dataArray = ExcelTool::CreateEnemyArrayWithExcel(enemySheet, &enemyError);
    levels.dataArray = ExcelTool::CreateLevelArrayWithExcel(levelSheet, &levelError);
    DataError dataError;
    // Validate runs only on a sheet that was read without error, as a failed read leaves no
    // complete table to judge. dataError is shared by all the checks, so sheetFault has to turn it
    // into text before the next check runs.
    if (enemyError.failed) faults.push_back(enemyError.ToString());
    else if (!enemies.Validate(enemySheet, dataError)) faults.push_back(sheetFault(dataError, enemySheet));
    if (levelError.failed) faults.push_back(levelError.ToString());
    else if (!levels.Validate(levelSheet, dataError)) faults.push_back(sheetFault(dataError, levelSheet));

    std::vector<std::string> warnings;
    // The cross check needs two tables that are sound by themselves; after an earlier fault it
    // would only add errors that follow from the first. Its faults are told in terms of the level
    // sheet.
    if (faults.empty() && !DataAssets::Validate(levels, enemies, levelSheet, dataError, &warnings))
        faults.push_back(sheetFault(dataError, levelSheet));
    if (!faults.empty()) {
        for (const std::string& f : faults) std::fprintf(stderr, "%s: %s\n", kProgram, f.c_str());
        return 1;
    }
    // Warnings don't change the exit code, and are printed only once there are no faults.
    for (const std::string& w : warnings) std::fprintf(stderr, "%s: warning: %s\n", kProgram, w.c_str());

    const fs::path enemyAsset = assetFile(assetsDir, EnemyManager::ResourcePath);
    const fs::path levelAsset = assetFile(assetsDir, ItemManager::ResourcePath);
    // Both modes use these same texts, so --check compares exactly what a normal run would write.
    const std::string enemyText = enemies.ToJson();
    const std::string levelText = levels.ToJson();

    if (check) {
        bool stale = false;
        // The loop goes on after a mismatch so that both files are named when both are stale. The
        // comparison is byte for byte, so a change in layout alone counts too.
        for (const auto& [file, text] : {std::pair{enemyAsset, enemyText}, std::pair{levelAsset, levelText}}) {
            if (!sameAsFile(file, text)) {
                std::fprintf(stderr, "%s: %s does not match the spreadsheets; run %s\n", kProgram, file.c_str(), kProgram);
                stale = true;
            }
        }
        if (!stale) std::printf("%s and %s match the spreadsheets\n", enemyAsset.c_str(), levelAsset.c_str());
        return stale ? 1 : 0;
    }

    std::error_code ec;
    // An existing folder is no error here; ec is set only when the folder can't be made.
    fs::create_directories(assetsDir, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot create %s: %s\n", kProgram, assetsDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string why;
    // The short circuit leaves the level asset untouched when the enemy asset can't be written,
    // and why then holds the reason of the write that failed.
    if (!eng::writeFileAtomically(enemyAsset, enemyText, why) || !eng::writeFileAtomically(levelAsset, levelText, why)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu enemy-mix rows)\n", enemyAsset.c_str(), enemies.dataArray.size());
    std::printf("wrote %s (%zu levels)\n", levelAsset.c_str(), levels.dataArray.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Imports the level and enemy-mix spreadsheets into the game's data assets.", kProgram};
    std::string content, excels, assets;
    bool check = false;
    app.add_option("--content", content, "content folder (default: the game's content folder)");
    app.add_option("--excels", excels, "folder holding LevelDispose.xlsx and EnemyDispose.xlsx (default: <content>/Games/Sylvark/Excels/)");
    app.add_option("--assets", assets, "folder the assets are written to (default: <content>/Sylvark/DataAssets/)");
    app.add_flag("--check", check, "write nothing; fail when the assets differ from what the spreadsheets give");
    // Parsing comes before any path is used, so --help and usage errors end the program without
    // touching a file.
    if (auto code = tools::parseCli(app, argc, argv)) return *code;
    try {
        // The content folder has to be set before the default folders are read from ExcelConfig
        // below. A folder given by --excels or --assets still takes precedence over its default.
        if (!content.empty()) {
            eng::Paths::setContentDir(content);
            ExcelConfig::ResetToContentDir();
        }
        return run(excels.empty() ? ExcelConfig::excelsFolderPath : excels, assets.empty() ? ExcelConfig::assetPath : assets,
                   check);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
}
