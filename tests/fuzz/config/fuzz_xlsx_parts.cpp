// The XML parts of a spreadsheet, without the zip layer in the way. The input holds up to
// five parts separated by a line "#part": package relationships, workbook, workbook
// relationships, shared strings, first worksheet. An empty part is a missing one.
#include "FuzzChecks.h"

#include "engine/data/Xlsx.h"
#include "game/config/ExcelTool.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<const char*, 5> names = {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                                     "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"};
    std::array<std::string, 5> parts;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view sep = "\n#part\n";
    for (std::size_t i = 0; i < parts.size() && !in.empty(); ++i) {
        const auto at = in.find(sep);
        parts[i] = std::string(in.substr(0, at));
        in = at == std::string_view::npos ? std::string_view() : in.substr(at + sep.size());
    }
    const eng::xlsx::Result r = eng::xlsx::readFirstSheet([&](const std::string& name, std::string& bytes, std::string&) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Targets may name parts with other letter case; the zip layer matches without case.
            if (name.size() == std::string_view(names[i]).size() && !parts[i].empty() &&
                std::equal(name.begin(), name.end(), names[i], [](char a, char b) { return lower(a) == lower(b); })) {
                bytes = parts[i];
                return eng::xlsx::PartStatus::Found;
            }
        }
        return eng::xlsx::PartStatus::Missing;
    });
    if (!r.ok) return 0;
    Sylvark::ExcelError error;
    Sylvark::ItemManager levels;
    if (Sylvark::ExcelTool::LevelArrayFromRows(r.table.rows, r.table.rowCount, "fuzz", levels.dataArray, error)) fuzz::roundTrip(levels);
    Sylvark::EnemyManager enemies;
    if (Sylvark::ExcelTool::EnemyArrayFromRows(r.table.rows, r.table.rowCount, "fuzz", enemies.dataArray, error)) fuzz::roundTrip(enemies);
    return 0;
}
