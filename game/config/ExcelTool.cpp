/*
 * Turns the level and enemy-mix spreadsheets into table rows for the import.
 * CreateLevelArrayWithExcel and CreateEnemyArrayWithExcel read the first sheet as text through
 * ReadExcel, then pass it to the matching FromRows function, which skips the header and converts
 * cell by cell. The first bad cell ends the import with an ExcelError naming it, and no partial
 * list is returned. Row and column numbers are 0-based inside and change to the spreadsheet's own
 * form only in ToString.
 */
#include "game/config/ExcelTool.h"

#include "engine/data/Xlsx.h"
#include "game/config/SpawnGroups.h"

#include <charconv>

namespace Sylvark {
namespace {

// 0 level, 1 first wave number, 2 to 4 its seats, 5 second wave number, 6 to 8 its seats, 9
// EnemyNum.
constexpr int kLevelColumns = 10;
// The level and enemy-mix sheets hold tens of rows; a sheet far beyond that is a mistake or
// hostile, and is refused before it costs the import its memory.
constexpr eng::xlsx::Limits kSheetLimits{10000, 10000u * 64u};
// Two groups a seat, each a time and an enemy-mix row.
constexpr std::size_t kGroupPieces = 4;

// A position outside the data reads as empty text, which intCell and groupCell then report as an
// empty cell. The empty string is static because a reference to it is returned.
const std::string& cellAt(const ExcelTool::Rows& rows, int row, int column) {
    static const std::string empty;
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return empty;
    const auto& r = rows[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::size_t>(column) >= r.size()) return empty;
    return r[static_cast<std::size_t>(column)];
}

void cellError(ExcelError& error, const std::string& file, int row, int column, const std::string& text, std::string message) {
    error = {true, file, row, column, text, std::move(message)};
}

bool intCell(const ExcelTool::Rows& rows, int row, int column, const std::string& file, int32_t& out, ExcelError& error) {
    const std::string& text = cellAt(rows, row, column);
    if (ExcelTool::ParseInt(text, out)) return true;
    cellError(error, file, row, column, text, text.empty() ? "the cell is empty; an integer is needed" : "not an integer");
    return false;
}

bool groupCell(const ExcelTool::Rows& rows, int row, int column, const std::string& file, std::vector<int32_t>& pieces,
               ExcelError& error) {
    const std::string& text = cellAt(rows, row, column);
    std::string bad;
    if (ExcelTool::SplitGroupCell(text, pieces, bad)) return true;
    cellError(error, file, row, column, text,
              text.empty() ? "the group cell is empty; write 0 for a seat without groups"
                           : "piece \"" + bad + "\" is not an integer (a group cell is time,row[;time,row])");
    return false;
}

// Seat s owns the group at firstGroup + 2s and the next one: with firstGroup 6, seat 1 fills
// groups 8 and 9. This depends on the order of SpawnGroups(). Pieces that the cell left out keep
// the Item's defaults, so "0" sets just the first group's time.
void fill(Item& item, std::size_t firstGroup, const std::vector<int32_t>* seats[3]) {
    const auto& groups = SpawnGroups();
    for (std::size_t seat = 0; seat < 3; ++seat) {
        const std::vector<int32_t>& p = *seats[seat];
        const SpawnGroup& g1 = groups[firstGroup + seat * 2];
        const SpawnGroup& g2 = groups[firstGroup + seat * 2 + 1];
        if (p.size() > 0) item.*g1.time = static_cast<float>(p[0]);
        if (p.size() > 1) item.*g1.birth = p[1];
        if (p.size() > 2) item.*g2.time = static_cast<float>(p[2]);
        if (p.size() > 3) item.*g2.birth = p[3];
    }
}

bool readRows(const std::string& filePath, ExcelTool::Rows& rows, int& columnNum, int& rowNum, ExcelError& error) {
    rows = ExcelTool::ReadExcel(filePath, columnNum, rowNum, &error);
    if (error.failed) return false;
    // A sheet with a header alone has one row and passes; it gives an empty list without an error.
    if (rowNum == 0) {
        error = {true, filePath, -1, -1, "", "the first worksheet has no rows (not even a header)"};
        return false;
    }
    return true;
}

} // namespace

std::string ExcelError::ToString() const {
    std::string out = file;
    // Stored row 1 prints as row 2, the number a spreadsheet shows. Faults of the whole file carry
    // -1 for both and print neither.
    if (row >= 0 && column >= 0) {
        out += ": cell " + eng::xlsx::cellName(row, column) + " (row " + std::to_string(row + 1) + ", column " +
               eng::xlsx::columnName(column) + ")";
        out += ": \"" + text + "\"";
    } else if (row >= 0) {
        out += ": row " + std::to_string(row + 1);
    }
    if (!message.empty()) out += (out.empty() ? "" : ": ") + message;
    return out;
}

bool ExcelTool::ParseInt(std::string_view text, int32_t& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so the plus is removed here; the digit test keeps
    // "+-5" from passing as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    }
    int32_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, which refuses "3.5" and "12a"; OUT is written only on
    // success.
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ExcelTool::SplitGroupCell(std::string_view text, std::vector<int32_t>& pieces, std::string& badPiece) {
    pieces.clear();
    std::size_t start = 0;
    // "10,3;25,4" gives 10, 3, 25, 4. Comma and semicolon split alike, reading stops after four
    // pieces, and an empty piece fails, so "5," is refused.
    while (pieces.size() < kGroupPieces) {
        const std::size_t end = text.find_first_of(",;", start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int32_t v = 0;
        if (!ParseInt(piece, v)) {
            badPiece = std::string(piece);
            pieces.clear();
            return false;
        }
        pieces.push_back(v);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

ExcelTool::Rows ExcelTool::ReadExcel(const std::string& filePath, int& columnNum, int& rowNum, ExcelError* error) {
    columnNum = 0;
    rowNum = 0;
    eng::xlsx::Result r = eng::xlsx::readFirstSheet(std::filesystem::path(filePath), kSheetLimits);
    if (!r.ok) {
        // rfind from position 0 tests whether the message starts with the path. If so, the path
        // and the two characters after it are cut, since ToString() prints the file itself.
        if (error) *error = {true, filePath, -1, -1, "", r.error.substr(r.error.rfind(filePath, 0) == 0 ? filePath.size() + 2 : 0)};
        return {};
    }
    if (error) *error = {};
    columnNum = r.table.columnCount;
    rowNum = r.table.rowCount;
    // The rows are a member of a local, so they would be copied without the move.
    return std::move(r.table.rows);
}

void ExcelTool::OneNumberData(Item& item, const std::vector<int32_t>& arr1, const std::vector<int32_t>& arr2,
                              const std::vector<int32_t>& arr3) {
    const std::vector<int32_t>* seats[3] = {&arr1, &arr2, &arr3};
    fill(item, 0, seats);
}

void ExcelTool::TwoNumberData(Item& item, const std::vector<int32_t>& arr1, const std::vector<int32_t>& arr2,
                              const std::vector<int32_t>& arr3) {
    const std::vector<int32_t>* seats[3] = {&arr1, &arr2, &arr3};
    // The second wave's groups follow the first wave's six.
    fill(item, 6, seats);
}

bool ExcelTool::LevelArrayFromRows(const Rows& rows, int rowNum, const std::string& file, std::vector<Item>& out,
                                   ExcelError& error) {
    std::vector<Item> items;
    if (rowNum > 1) items.reserve(static_cast<std::size_t>(rowNum - 1));
    // Reused from row to row; SplitGroupCell clears them before filling, so no piece of an earlier
    // level stays.
    std::vector<int32_t> w1[3], w2[3];
    for (int r = 1; r < rowNum; ++r) {
        Item item;
        if (!intCell(rows, r, 0, file, item.Level, error) || !intCell(rows, r, 1, file, item.WaveNumber_1, error))
            return false;
        for (int s = 0; s < 3; ++s)
            if (!groupCell(rows, r, 2 + s, file, w1[s], error)) return false;
        if (!intCell(rows, r, 5, file, item.WaveNumber_2, error)) return false;
        for (int s = 0; s < 3; ++s)
            if (!groupCell(rows, r, 6 + s, file, w2[s], error)) return false;
        if (!intCell(rows, r, kLevelColumns - 1, file, item.EnemyNum, error)) return false;
        OneNumberData(item, w1[0], w1[1], w1[2]);
        TwoNumberData(item, w2[0], w2[1], w2[2]);
        items.push_back(item);
    }
    out = std::move(items);
    return true;
}

bool ExcelTool::EnemyArrayFromRows(const Rows& rows, int rowNum, const std::string& file, std::vector<Enemy>& out,
                                   ExcelError& error) {
    std::vector<Enemy> mixes;
    if (rowNum > 1) mixes.reserve(static_cast<std::size_t>(rowNum - 1));
    for (int r = 1; r < rowNum; ++r) {
        Enemy e;
        if (!intCell(rows, r, 0, file, e.Leve, error)) return false;
        int column = 1;
        // Columns follow the order of EnemyCounts() from column 1, so a change to that order
        // changes how the sheet is read.
        for (const EnemyCount& c : EnemyCounts())
            if (!intCell(rows, r, column++, file, e.*c.count, error)) return false;
        mixes.push_back(e);
    }
    out = std::move(mixes);
    return true;
}

// An empty list can mean a failure or a sheet with only a header; ERROR tells them apart.
std::vector<Item> ExcelTool::CreateLevelArrayWithExcel(const std::string& filePath, ExcelError* error) {
    ExcelError local;
    ExcelError& err = error ? *error : local;
    Rows rows;
    int columnNum = 0, rowNum = 0;
    std::vector<Item> items;
    if (!readRows(filePath, rows, columnNum, rowNum, err)) return {};
    if (!LevelArrayFromRows(rows, rowNum, filePath, items, err)) return {};
    err = {};
    return items;
}

std::vector<Enemy> ExcelTool::CreateEnemyArrayWithExcel(const std::string& filePath, ExcelError* error) {
    ExcelError local;
    ExcelError& err = error ? *error : local;
    Rows rows;
    int columnNum = 0, rowNum = 0;
    std::vector<Enemy> mixes;
    if (!readRows(filePath, rows, columnNum, rowNum, err)) return {};
    if (!EnemyArrayFromRows(rows, rowNum, filePath, mixes, err)) return {};
    err = {};
    return mixes;
}

} // namespace Sylvark
