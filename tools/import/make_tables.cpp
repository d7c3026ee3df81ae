// sylvark-make-tables: writes the level and enemy-mix spreadsheets as designed here, for a
// fresh start of the tables. Once designers edit the spreadsheets, those are the source;
// sylvark-import turns them into the assets the game loads.
//
// The curve: levels 1-3 bring a few tier-1 melee and long-range skeletons from seat 1, the
// first exploding one in level 3's second wave; seat 2 opens at level 4; back-stabbers join
// at level 6; wave 2 gets second groups from level 6 and a third seat from level 10; tier 2
// arrives at level 8, wave 1 gets second groups from level 12 and a third seat from
// level 14; tier 3 arrives at level 18. The last third brings a new mix every three levels:
// a column of every tier behind wave 1 from level 22, a bombers' squad on seat 3 from level
// 25, a tier-3 vanguard from level 28. Each level's total hit points (the tiers' templates
// plus the level increments) are at least 1.10 times the level before's.
#include "tools/common/ParseCli.h"
#include "game/config/DataAssets.h"
#include "game/config/EnemyManager.h"
#include "game/config/ExcelConfig.h"
#include "game/config/ExcelTool.h"
#include "game/config/ItemManager.h"
#include "game/config/SpawnGroups.h"

#include <CLI/CLI.hpp>
#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Sylvark;

namespace {

// Melee, long-range, self-exploding, back-stab for tier 1, 2, 3.
using Mix = std::array<std::array<int, 4>, 3>;

// A mix is known by its 1-based place in this list, and that number is what the group cells in
// kLevels name, so inserting or removing a row in the middle silently repoints the cells that use
// later mixes; add new ones at the end. Tiers left out of a row are zero-filled. Mix 9, for
// example, is 3+2+1+1 tier-1 monsters plus 2 tier-2 melee, 9 in all.
const std::vector<Mix> kMixes = {
    /* 1*/ {{{3, 0, 0, 0}}},
    /* 2*/ {{{2, 2, 0, 0}}},
    /* 3*/ {{{3, 2, 0, 0}}},
    /* 4*/ {{{3, 2, 1, 0}}},
    /* 5*/ {{{4, 3, 1, 0}}},
    /* 6*/ {{{3, 2, 1, 1}}},
    /* 7*/ {{{4, 3, 1, 1}}},
    /* 8*/ {{{5, 3, 2, 1}}},
    /* 9*/ {{{3, 2, 1, 1}, {2, 0, 0, 0}}},
    /*10*/ {{{4, 3, 1, 1}, {2, 1, 0, 0}}},
    /*11*/ {{{4, 3, 2, 1}, {3, 2, 1, 0}}},
    /*12*/ {{{5, 4, 2, 2}, {3, 2, 1, 1}}},
    /*13*/ {{{4, 3, 1, 1}, {3, 3, 1, 1}}},
    /*14*/ {{{6, 4, 2, 2}, {4, 3, 2, 1}}},
    /*15*/ {{{6, 5, 3, 2}, {5, 4, 2, 2}}},
    /*16*/ {{{3, 2, 1, 1}, {2, 2, 1, 0}, {1, 0, 0, 0}}},
    /*17*/ {{{4, 3, 1, 1}, {3, 2, 1, 1}, {2, 1, 0, 0}}},
    /*18*/ {{{4, 3, 2, 1}, {3, 3, 1, 1}, {2, 1, 1, 0}}},
    /*19*/ {{{5, 4, 2, 2}, {4, 3, 2, 1}, {3, 2, 1, 1}}},
    /*20*/ {{{4, 3, 1, 1}, {3, 3, 1, 1}, {3, 2, 1, 1}}},
    /*21*/ {{{6, 4, 2, 2}, {4, 4, 2, 2}, {4, 3, 2, 1}}},
    /*22*/ {{{2, 2, 1, 1}, {2, 1, 1, 0}}},
    /*23*/ {{{2, 2, 1, 1}, {1, 1, 0, 1}, {1, 1, 0, 0}}},
    /*24*/ {{{2, 1, 1, 1}, {2, 1, 1, 1}, {2, 1, 0, 1}}},
    /*25*/ {{{1, 1, 2, 0}, {1, 1, 2, 0}, {1, 0, 1, 1}}},
    /*26*/ {{{2, 2, 0, 0}, {2, 2, 1, 1}, {3, 1, 1, 2}}},
};

// Group cells "time,mix[;time,mix]" for wave 1 seats 1-3, then wave 2 seats 1-3.
using LevelCells = std::array<const char*, 6>;

// Row i is level i+1. In "15,6;40,2" the seat gets mix 6 at time 15 and mix 2 at time 40; "0"
// leaves the seat without a group in that wave. These strings are used twice: levelTable parses
// them for the checks and totals, and writeLevelSheet copies them unchanged into the spreadsheet.
const std::vector<LevelCells> kLevels = {
    /* 1*/ {"25,1", "0", "0", "15,2", "0", "0"},
    /* 2*/ {"25,2", "0", "0", "15,3", "0", "0"},
    /* 3*/ {"25,3", "0", "0", "15,4", "0", "0"},
    /* 4*/ {"20,3", "25,1", "0", "15,4", "20,1", "0"},
    /* 5*/ {"20,4", "25,2", "0", "15,5", "20,3", "0"},
    /* 6*/ {"20,5", "25,3", "0", "15,6;40,2", "20,4", "0"},
    /* 7*/ {"20,6", "25,4", "0", "15,7;40,3", "20,5", "0"},
    /* 8*/ {"20,7", "25,5", "0", "15,9;40,4", "20,6", "0"},
    /* 9*/ {"20,8", "25,6", "0", "15,9;40,5", "20,10", "0"},
    /*10*/ {"20,9", "25,7", "0", "15,10;40,6", "20,9", "30,3"},
    /*11*/ {"20,10", "25,7", "0", "15,11;40,6", "20,9", "30,3"},
    /*12*/ {"20,10;50,2", "25,8", "0", "15,11", "20,10", "30,6"},
    /*13*/ {"20,10;50,3", "25,9", "0", "15,11;40,6", "20,10", "30,4"},
    /*14*/ {"20,10", "25,9", "30,5", "15,11;40,7", "20,10", "30,6"},
    /*15*/ {"20,11", "25,9", "30,6", "15,12;40,6", "20,10", "30,3"},
    /*16*/ {"20,11", "25,9;50,3", "30,7", "15,13;40,6", "20,11", "30,4"},
    /*17*/ {"20,11", "25,10;50,3", "30,7", "15,13;40,7", "20,11", "30,6"},
    /*18*/ {"20,12", "25,10;50,4", "30,9", "15,16;40,22", "20,13", "30,10"},
    /*19*/ {"20,12", "25,10;50,22", "30,9", "15,17;40,22", "20,13", "30,10"},
    /*20*/ {"20,13;50,23", "25,10", "30,9", "15,17;40,22", "20,13", "30,12"},
    /*21*/ {"20,13;50,23", "25,11", "30,9", "15,18;40,22", "20,14", "30,12"},
    /*22*/ {"20,16;50,24", "25,11", "30,10", "15,18;40,23", "20,14", "30,12"},
    /*23*/ {"20,17;50,24", "25,12", "30,10", "15,18;40,23", "20,14", "30,13"},
    /*24*/ {"20,17;50,24", "25,12", "30,10", "15,19;40,23", "20,14", "30,17"},
    /*25*/ {"20,17;50,24", "25,12", "30,16;55,25", "15,19;40,23", "20,18", "30,17"},
    /*26*/ {"20,18;50,24", "25,15", "30,16;55,25", "15,20;40,24", "20,18", "30,18"},
    /*27*/ {"20,18;50,24", "25,15", "30,17;55,25", "15,20;40,24", "20,19", "30,18"},
    /*28*/ {"20,18;50,26", "25,15", "30,17;55,25", "15,20;40,24", "20,19", "30,19"},
    /*29*/ {"20,19;50,26", "25,15", "30,17;55,25", "15,21;40,24", "20,19", "30,19"},
    /*30*/ {"20,19;50,26", "25,17;50,25", "30,17;55,25", "15,21;40,26", "20,19", "30,21"},
};

// Turns kMixes into enemy rows, numbering them from 1 in list order so that row n sits at index
// n-1. printSummary relies on that when it looks up a group's mix.
EnemyManager enemyTable() {
    EnemyManager t;
    for (std::size_t i = 0; i < kMixes.size(); ++i) {
        Enemy e;
        e.Leve = static_cast<int32_t>(i + 1);
        // Each EnemyCounts entry holds a pointer to one count field with its tier and kind, so no
        // field is named here. Tiers count from 1 and kinds from 0, hence the -1 on the tier
        // alone: tier 2, kind 0 reads kMixes[i][1][0].
        for (const EnemyCount& c : EnemyCounts()) e.*c.count = kMixes[i][static_cast<std::size_t>(c.tier - 1)][static_cast<std::size_t>(c.kind)];
        t.dataArray.push_back(e);
    }
    return t;
}

// The level rows as the importer will read them (EnemyNum still 0).
bool levelTable(ItemManager& out, std::string& error) {
    // Stops at the first cell that can't be split, with the level and the cell's text in the
    // error. Rows parsed before it stay in out, so the table is complete only when the result is
    // true.
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        // Declared inside the loop so that each level starts with empty lists. Index s follows the
        // kLevels columns: 0-2 are wave 1 seats 1-3, 3-5 are wave 2 seats 1-3.
        std::vector<int32_t> p[6];
        std::string bad;
        for (std::size_t s = 0; s < 6; ++s) {
            if (!ExcelTool::SplitGroupCell(kLevels[i][s], p[s], bad)) {
                error = "level " + std::to_string(i + 1) + ": bad group cell \"" + kLevels[i][s] + "\"";
                return false;
            }
        }
        Item item;
        item.Level = static_cast<int32_t>(i + 1);
        item.WaveNumber_1 = 1;
        item.WaveNumber_2 = 2;
        ExcelTool::OneNumberData(item, p[0], p[1], p[2]);
        ExcelTool::TwoNumberData(item, p[3], p[4], p[5]);
        out.dataArray.push_back(item);
    }
    return true;
}

// Finishes the file under its temporary name, then renames it over the target, so a failed write
// leaves the earlier spreadsheet as it was. On failure the temporary file is removed and error
// names the final path, not the temporary one.
bool closeWorkbook(lxw_workbook* wb, const fs::path& tmp, const fs::path& file, std::string& error) {
    // This call writes the file and frees the workbook even when it fails, so wb must not be used
    // after it.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        error = file.string() + ": " + lxw_strerror(e);
        fs::remove(tmp);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        fs::remove(tmp);
        return false;
    }
    return true;
}

// Returns null when libxlsxwriter can't make the workbook, and the callers turn that into an
// error. The file itself is written at close, so a folder that can't be written to shows up in
// closeWorkbook instead.
lxw_workbook* newWorkbook(const fs::path& tmp) {
    lxw_workbook* wb = workbook_new(tmp.c_str());
    if (!wb) return nullptr;
    // A fixed creation time keeps regenerated files byte-identical.
    static char title[] = "Sylvark tables";
    // Zeroed so that the properties not set below are null, which the library takes as absent.
    lxw_doc_properties props{};
    props.title = title;
    props.created = 1735689600; // 2025-01-01
    workbook_set_properties(wb, &props);
    return wb;
}

bool writeEnemySheet(const fs::path& file, const EnemyManager& t, std::string& error) {
    // The temporary file lies beside the target, which keeps the final rename within one file
    // system.
    const fs::path tmp = file.string() + ".tmp";
    lxw_workbook* wb = newWorkbook(tmp);
    if (!wb) {
        error = "cannot create " + tmp.string();
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "EnemyDispose");
    const auto& names = EnemyManager::FieldNames();
    // Headings come from FieldNames while the values below come from Leve and then EnemyCounts.
    // Both must list the fields in the same order, or counts land under the wrong heading.
    for (std::size_t c = 0; c < names.size(); ++c) worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), names[c], nullptr);
    for (std::size_t r = 0; r < t.dataArray.size(); ++r) {
        const Enemy& e = t.dataArray[r];
        const auto row = static_cast<lxw_row_t>(r + 1);
        worksheet_write_number(ws, row, 0, e.Leve, nullptr);
        lxw_col_t col = 1;
        for (const EnemyCount& c : EnemyCounts()) worksheet_write_number(ws, row, col++, e.*c.count, nullptr);
    }
    return closeWorkbook(wb, tmp, file, error);
}

// Needs t to hold the levels in kLevels order, because the group cells are taken from kLevels[r]
// and only the numbers from the item. EnemyNum must already be filled in.
bool writeLevelSheet(const fs::path& file, const ItemManager& t, std::string& error) {
    const fs::path tmp = file.string() + ".tmp";
    lxw_workbook* wb = newWorkbook(tmp);
    if (!wb) {
        error = "cannot create " + tmp.string();
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "LevelDispose");
    const char* header[] = {"Level",  "WaveNumber_1", "Wave1_Seat1", "Wave1_Seat2", "Wave1_Seat3",
                            "WaveNumber_2", "Wave2_Seat1", "Wave2_Seat2", "Wave2_Seat3", "EnemyNum"};
    for (lxw_col_t c = 0; c < 10; ++c) worksheet_write_string(ws, 0, c, header[c], nullptr);
    // Widens columns 2 to 8, the span from Wave1_Seat1 to Wave2_Seat3, to fit cells with two
    // groups.
    worksheet_set_column(ws, 2, 8, 14, nullptr);
    for (std::size_t r = 0; r < t.dataArray.size(); ++r) {
        const Item& item = t.dataArray[r];
        const auto row = static_cast<lxw_row_t>(r + 1);
        worksheet_write_number(ws, row, 0, item.Level, nullptr);
        worksheet_write_number(ws, row, 1, item.WaveNumber_1, nullptr);
        for (int s = 0; s < 3; ++s) worksheet_write_string(ws, row, static_cast<lxw_col_t>(2 + s), kLevels[r][s], nullptr);
        worksheet_write_number(ws, row, 5, item.WaveNumber_2, nullptr);
        // Wave 2's seats are entries 3-5 of the kLevels row and go to columns 6-8, since column 5
        // holds WaveNumber_2.
        for (int s = 0; s < 3; ++s) worksheet_write_string(ws, row, static_cast<lxw_col_t>(6 + s), kLevels[r][3 + s], nullptr);
        worksheet_write_number(ws, row, 9, item.EnemyNum, nullptr);
    }
    return closeWorkbook(wb, tmp, file, error);
}

// One line per level: monsters per wave, groups and seats, the kinds and tiers that appear.
void printSummary(const ItemManager& levels, const EnemyManager& enemies) {
    std::printf("| level | wave 1 | wave 2 | total | groups (w1+w2) | seats | kinds | tiers |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    // The order must match the kind index, which is also the column order within a Mix tier.
    const char* kindNames[4] = {"melee", "ranged", "exploding", "back-stab"};
    for (const Item& item : levels.dataArray) {
        long long wave[2] = {0, 0};
        int groups[2] = {0, 0};
        // Seats and tiers count from 1, so index 0 of those two arrays stays unused; kinds count
        // from 0.
        bool seat[4] = {}, kind[4] = {}, tier[4] = {};
        for (const SpawnGroup& g : SpawnGroups()) {
            // A time of zero or less marks a group slot that isn't in use; its birth number must
            // not be looked up.
            if (item.*g.time <= 0) continue;
            // birth is a 1-based mix number and isn't range-checked here, so the tables have to
            // pass validation first, as main arranges. Level 6, wave 1 uses mixes 5 and 3: 8 + 5 =
            // 13 monsters in 2 groups.
            const Enemy& e = enemies.dataArray[static_cast<std::size_t>(item.*g.birth - 1)];
            wave[g.wave - 1] += MonsterTotal(e);
            ++groups[g.wave - 1];
            seat[g.seat] = true;
            for (const EnemyCount& c : EnemyCounts()) {
                if (e.*c.count > 0) {
                    kind[c.kind] = true;
                    tier[c.tier] = true;
                }
            }
        }
        std::string kinds, tiers;
        for (int k = 0; k < 4; ++k)
            if (kind[k]) kinds += (kinds.empty() ? "" : ", ") + std::string(kindNames[k]);
        for (int t = 1; t <= 3; ++t)
            if (tier[t]) tiers += (tiers.empty() ? "" : ", ") + std::to_string(t);
        // A seat used in both waves counts once, as the flags are shared between the waves. Level
        // 6 has 2+3 groups but 2 seats.
        const int seats = seat[1] + seat[2] + seat[3];
        std::printf("| %d | %lld | %lld | %lld | %d+%d | %d | %s | %s |\n", item.Level, wave[0], wave[1], wave[0] + wave[1],
                    groups[0], groups[1], seats, kinds.c_str(), tiers.c_str());
    }
}

} // namespace

// Builds both tables in memory, fills in the totals and validates them before touching the disk,
// so bad data never replaces a spreadsheet. A failure after parsing is reported on stderr and
// exits 1.
int main(int argc, char** argv) {
    CLI::App app{"Writes the designed level and enemy-mix spreadsheets.", "sylvark-make-tables"};
    std::string out = ExcelConfig::excelsFolderPath;
    bool summary = false;
    app.add_option("--out", out, "folder for LevelDispose.xlsx and EnemyDispose.xlsx (default: the import's spreadsheet folder)");
    app.add_flag("--summary", summary, "print the difficulty table (markdown) and write nothing");
    // Tests whether a code is present, not its value: --help yields 0 and still has to stop here.
    if (auto code = tools::parseCli(app, argc, argv)) return *code;

    const EnemyManager enemies = enemyTable();
    ItemManager levels;
    std::string error;
    if (!levelTable(levels, error)) {
        std::fprintf(stderr, "sylvark-make-tables: %s\n", error.c_str());
        return 1;
    }
    // Totals need the finished enemy table, and must be set before the level table is validated or
    // written.
    for (Item& item : levels.dataArray) item.EnemyNum = static_cast<int32_t>(DataAssets::LevelMonsterTotal(item, enemies));
    DataError dataError;
    if (!DataAssets::Validate(levels, enemies, "level table", dataError)) {
        std::fprintf(stderr, "sylvark-make-tables: %s\n", dataError.ToString().c_str());
        return 1;
    }
    // Comes after validation, so the summary is printed only for tables that passed, and before
    // the output folder is created.
    if (summary) {
        printSummary(levels, enemies);
        return 0;
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "sylvark-make-tables: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // The enemy sheet goes first, and if it fails the level sheet isn't attempted. Each file is
    // replaced on its own, so a failure in the second leaves the new enemy sheet in place.
    if (!writeEnemySheet(fs::path(out) / ExcelConfig::enemyExcelName, enemies, error) ||
        !writeLevelSheet(fs::path(out) / ExcelConfig::levelExcelName, levels, error)) {
        std::fprintf(stderr, "sylvark-make-tables: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s and %s in %s\n", ExcelConfig::enemyExcelName, ExcelConfig::levelExcelName, out.c_str());
    return 0;
}
