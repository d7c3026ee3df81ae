// Whole .xlsx packages (zip) through the reader and both sheet conversions.
#include "FuzzChecks.h"

#include "engine/data/Xlsx.h"
#include "game/config/ExcelTool.h"

#include <cstddef>
#include <cstdint>

// The same rows go through both conversions, whichever table they were meant for, and one refusing
// them does not skip the other. Only tables that convert reach the round trip, and a package the
// reader refuses ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const eng::xlsx::Result r = eng::xlsx::readFirstSheet(data, size);
    if (!r.ok) return 0;
    Sylvark::ExcelError error;
    Sylvark::ItemManager levels;
    if (Sylvark::ExcelTool::LevelArrayFromRows(r.table.rows, r.table.rowCount, "fuzz", levels.dataArray, error)) fuzz::roundTrip(levels);
    Sylvark::EnemyManager enemies;
    if (Sylvark::ExcelTool::EnemyArrayFromRows(r.table.rows, r.table.rowCount, "fuzz", enemies.dataArray, error)) fuzz::roundTrip(enemies);
    return 0;
}
