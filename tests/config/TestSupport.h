#pragma once
// Spreadsheets written by a real producer (libxlsxwriter: shared strings), package surgery
// for damaged files, temporary folders and running the import tool.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sylvark_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A cell: nothing, a text (shared string) or a number.
using XCell = std::variant<std::monostate, std::string, double>;
inline XCell T(const std::string& s) { return XCell(s); }
inline XCell N(double v) { return XCell(v); }
inline const XCell E{};

struct XSheet {
    std::string name;
    std::vector<std::vector<XCell>> rows;
};

// Writes a workbook with libxlsxwriter; empty cells are simply not written.
void writeXlsx(const std::filesystem::path& file, const std::vector<XSheet>& sheets);

// Copies SRC to DST replacing (or, for nullopt, removing) the named package parts.
void rewriteZip(const std::filesystem::path& src, const std::filesystem::path& dst,
                const std::map<std::string, std::optional<std::string>>& parts);
std::string readPart(const std::filesystem::path& xlsx, const std::string& part);

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& text);

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};
RunResult runImportTool(const std::vector<std::string>& args);

std::filesystem::path fixture(const std::string& name);
std::filesystem::path committedExcels();
std::filesystem::path committedAssets();

} // namespace sylvark_test
