/*
 * Turns the first worksheet of a spreadsheet package into a rectangular table of texts. The path
 * overload loads the file, the memory overload opens it as a zip, and both lead to the overload
 * taking a PartReader. That one follows relationships from the package to the workbook, then to
 * the sheet and its shared strings. The sheet's raw bytes are checked against the limits before
 * parsing, and the non-empty cells are collected before the table is allocated. Helpers report
 * failure through a false or a status plus an error text, which the overloads turn into a Result.
 */
#include "engine/data/Xlsx.h"

#include "engine/data/Files.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace eng::xlsx {
namespace {

// Relationship types are matched by their ending, because the URI in front of it differs between
// the transitional and the strict form of the format.
constexpr std::string_view kOfficeDocument = "/officeDocument";
constexpr std::string_view kSharedStrings = "/sharedStrings";

// Element and attribute names compared without their namespace prefix: producers are free
// to write <x:row> as long as the prefix is bound to the spreadsheet namespace.
std::string_view localName(const char* name) {
    // "x:row" gives "row". The view points into the name passed in, so it must not outlive the
    // document.
    std::string_view n(name);
    const auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

bool isElement(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && localName(node.name()) == name;
}

// Gives the first match, or a null node. pugixml lets a null node be queried like an empty one, so
// calls can be nested without a check at each step.
pugi::xml_node child(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (isElement(n, name)) return n;
    return {};
}

// Without a match the result is a null attribute whose value reads as an empty text.
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (localName(a.name()) == name) return a;
    return {};
}

// All character data directly inside NODE.
std::string textOf(const pugi::xml_node& node) {
    // A comment or a CDATA section splits text into several nodes, so the pieces are joined;
    // taking the first would cut the value short. Text of nested elements is left out.
    std::string out;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
    return out;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which decodeEscapes ensures. For
// example 0x20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Gives the unit written at this position, so "_x0041_" yields 0x41. The length test comes first,
// so a position at or past the end is allowed; decodeEscapes relies on that when it looks for a
// second unit.
std::optional<std::uint32_t> escapedUnit(std::string_view s, std::size_t at) {
    // "_xHHHH_"
    if (at + 7 > s.size() || s[at] != '_' || s[at + 1] != 'x' || s[at + 6] != '_') return std::nullopt;
    std::uint32_t v = 0;
    const auto [p, ec] = std::from_chars(s.data() + at + 2, s.data() + at + 6, v, 16);
    // All four characters must be hex digits; "_x00G1_" stays ordinary text.
    if (ec != std::errc() || p != s.data() + at + 6) return std::nullopt;
    return v;
}

// Spreadsheet text escapes characters XML cannot carry as _xHHHH_ (UTF-16 units).
std::string decodeEscapes(std::string_view s) {
    if (s.find("_x") == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // The output is not scanned again, so an escaped underscore protects what follows it:
        // "_x005F_x0041_" becomes the literal text "_x0041_".
        if (const auto unit = escapedUnit(s, i)) {
            std::uint32_t cp = *unit;
            std::size_t used = 7;
            // A high surrogate needs the low one right behind it. D83D followed by DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both escapes, 14 characters, are
            // consumed.
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                const auto low = escapedUnit(s, i + 7);
                if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                    used = 14;
                } else {
                    // A lone half is no character and becomes the replacement character. Only its
                    // own 7 characters are consumed, so the text behind it is still decoded by
                    // itself.
                    cp = 0xFFFD;
                }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                cp = 0xFFFD;
            }
            appendUtf8(out, cp);
            i += used;
        } else {
            // Copying byte by byte keeps UTF-8 intact, since an underscore byte cannot occur
            // inside a multi-byte character.
            out += s[i++];
        }
    }
    return out;
}

// Rich text keeps its text in <t> directly or in runs <r><t>; phonetic runs (<rPh>) are
// reading aids, not part of the value.
std::string stringItemText(const pugi::xml_node& item) {
    std::string out;
    for (pugi::xml_node n = item.first_child(); n; n = n.next_sibling()) {
        if (isElement(n, "t")) {
            out += textOf(n);
        } else if (isElement(n, "r")) {
            if (pugi::xml_node t = child(n, "t")) out += textOf(t);
        }
    }
    // Decoding runs over the joined text, so a surrogate pair split between two runs still becomes
    // one character.
    return decodeEscapes(out);
}

// Numbers are shown as a spreadsheet shows them: a whole number without a fraction part,
// anything else as written in the file.
std::string numberText(std::string_view raw) {
    std::string_view s = raw;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Text that is not a number from end to end is returned untouched, with its surrounding
    // blanks.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::string(raw);
    // Below 1e15 a whole double is exact and fits a long long. "3.0" becomes "3" and "1e3" becomes
    // "1000", while "0.10" keeps its digits.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
        const long long whole = static_cast<long long>(v);
        return std::to_string(whole); // -0 becomes "0"
    }
    return std::string(s);
}

bool parseXml(const std::string& bytes, const std::string& part, pugi::xml_document& doc, std::string& error) {
    // load_buffer makes its own copy, so the caller may reuse or free the bytes while the document
    // lives. The encoding is detected from the bytes.
    const pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!r) {
        error = part + ": malformed XML at byte " + std::to_string(r.offset) + ": " + r.description();
        return false;
    }
    return true;
}

// Keeps the slash so that a target can be appended directly: "xl/workbook.xml" gives "xl/", and a
// part at the root gives an empty text.
std::string folderOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Relationships live in a _rels folder beside their source: "xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels".
std::string relsPartOf(const std::string& part) {
    const auto slash = part.rfind('/');
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// A relationship target relative to its source's folder (or absolute from the package
// root), normalised; nullopt when it climbs out of the package.
std::optional<std::string> resolveTarget(const std::string& baseFolder, std::string_view target) {
    // With base "xl/", the target "worksheets/a.xml" gives "xl/worksheets/a.xml", "../b.xml" gives
    // "b.xml" and "/c.xml" gives "c.xml". "../../b.xml" would leave the package and is refused.
    std::string joined = !target.empty() && target.front() == '/' ? std::string(target.substr(1)) : baseFolder + std::string(target);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        const auto slash = joined.find('/', start);
        const std::string piece = joined.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (piece == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // With no piece left the target names the package root, which is not a part.
    if (parts.empty()) return std::nullopt;
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

struct Relationship {
    std::string id, type, target;
};

// Appends the relationships of one part to OUT in file order. A missing relationships part is an
// error only when REQUIRED; otherwise the list stays as it was and the call succeeds.
bool readRelationships(const PartReader& parts, const std::string& relsPart, bool required, std::vector<Relationship>& out, std::string& error) {
    std::string bytes;
    const PartStatus st = parts(relsPart, bytes, error);
    if (st == PartStatus::Failed) return false;
    if (st == PartStatus::Missing) {
        if (required) error = "the package has no " + relsPart;
        return !required;
    }
    pugi::xml_document doc;
    if (!parseXml(bytes, relsPart, doc, error)) return false;
    for (pugi::xml_node n = child(doc, "Relationships").first_child(); n; n = n.next_sibling()) {
        if (!isElement(n, "Relationship")) continue;
        // External targets lie outside the package, so they cannot name a part to read.
        if (std::string_view(attribute(n, "TargetMode").value()) == "External") continue;
        out.push_back({attribute(n, "Id").value(), attribute(n, "Type").value(), attribute(n, "Target").value()});
    }
    return true;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// "C12" -> column 2; the row digits are taken from the <row> element instead.
bool columnOfReference(std::string_view ref, int& column) {
    // Letters are digits of base 26 that start at 1, so "AB7" gives 1, then 1 * 26 + 2 = 28, and
    // column 27 counted from 0.
    long long col = 0;
    std::size_t i = 0;
    for (; i < ref.size(); ++i) {
        char c = ref[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        col = col * 26 + (c - 'A' + 1);
        // Testing inside the loop also keeps a long run of letters from overflowing the sum.
        if (col > kMaxColumns) return false;
    }
    // At least one letter is needed, but the row digits may be absent. COLUMN is written only on
    // success.
    if (i == 0) return false;
    for (std::size_t j = i; j < ref.size(); ++j)
        if (ref[j] < '0' || ref[j] > '9') return false;
    column = static_cast<int>(col - 1);
    return true;
}

// The whole text apart from outer spaces must be one decimal number. A minus sign is accepted, so
// the callers check the range themselves.
bool parseIndex(std::string_view s, long long& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// One non-empty cell, with row and column counted from 0.
struct Cell {
    int row, column;
    std::string text;
};

// Where the shared strings come from, so a cell that names one can say why it has none.
struct SharedStrings {
    std::vector<std::string> items;
    std::string part;     // empty: the workbook names no shared-strings part
    bool missing = false; // named, but not in the package
};

bool readSharedStrings(const PartReader& parts, SharedStrings& shared, std::string& error) {
    std::string bytes;
    const PartStatus st = parts(shared.part, bytes, error);
    if (st == PartStatus::Failed) return false;
    if (st == PartStatus::Missing) {
        shared.missing = true; // cells that use it will say so
        return true;
    }
    const std::string& part = shared.part;
    std::vector<std::string>& out = shared.items;
    pugi::xml_document doc;
    if (!parseXml(bytes, part, doc, error)) return false;
    // Cells refer to these items by position, so an empty item must still take its place in the
    // list.
    for (pugi::xml_node n = child(doc, "sst").first_child(); n; n = n.next_sibling())
        if (isElement(n, "si")) out.push_back(stringItemText(n));
    return true;
}

// Collects the non-empty cells of the sheet in file order, with their texts resolved. Rows and
// cells may leave out their reference, in which case they follow the one before.
bool readCells(const pugi::xml_document& sheet, const std::string& part, const SharedStrings& sharedStrings,
               const Limits& limits, std::vector<Cell>& cells, std::string& error) {
    const std::vector<std::string>& shared = sharedStrings.items;
    std::size_t rowSpan = 0, columnSpan = 0;
    const pugi::xml_node data = child(child(sheet, "worksheet"), "sheetData");
    int nextRow = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (!isElement(row, "row")) continue;
        // A row without a number comes right after the previous row, or first in the sheet.
        int r = nextRow;
        if (pugi::xml_attribute ra = attribute(row, "r")) {
            long long v = 0;
            // Row numbers in the file start at 1, so 0 is refused here rather than becoming row
            // -1.
            if (!parseIndex(ra.value(), v) || v < 1 || v > kMaxRows) {
                error = part + ": bad row number \"" + std::string(ra.value()) + "\"";
                return false;
            }
            r = static_cast<int>(v - 1);
        }
        // Applied to the position, not to the number of row elements: a single row far down the
        // sheet is refused too.
        if (r >= limits.maxRows) {
            error = part + ": more than " + std::to_string(limits.maxRows) + " rows";
            return false;
        }
        nextRow = r + 1;
        int nextColumn = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c, "c")) continue;
            // The default for a cell without a reference: after A1 and D1 such a cell lands in
            // column 4, which is E.
            int col = nextColumn;
            if (pugi::xml_attribute ref = attribute(c, "r")) {
                if (!columnOfReference(ref.value(), col)) {
                    error = part + ": bad cell reference \"" + std::string(ref.value()) + "\"";
                    return false;
                }
            }
            // Catches cells that ran past the last column by counting; references were already
            // bounded while being read.
            if (col >= kMaxColumns) {
                error = part + ": more than " + std::to_string(kMaxColumns) + " columns in row " + std::to_string(r + 1);
                return false;
            }
            // Set before the skips below, so a cell without a value still moves its unreferenced
            // neighbour along.
            nextColumn = col + 1;

            // A cell without a type holds a number.
            const std::string_view type = attribute(c, "t") ? attribute(c, "t").value() : "n";
            std::string text;
            if (type == "inlineStr") {
                if (pugi::xml_node is = child(c, "is")) text = stringItemText(is);
                else if (pugi::xml_node v = child(c, "v")) text = decodeEscapes(textOf(v));
            } else {
                const pugi::xml_node v = child(c, "v");
                // A formatted cell may have no value at all; it adds nothing to the table.
                if (!v) continue;
                const std::string raw = textOf(v);
                if (type == "s") {
                    if (sharedStrings.part.empty() || sharedStrings.missing) {
                        error = part + ": cell " + cellName(r, col) + " names a shared string, but the package has " +
                                (sharedStrings.missing ? "no part " + sharedStrings.part + " (its shared strings)"
                                                       : std::string("no shared-strings part"));
                        return false;
                    }
                    long long index = -1;
                    // The index counts from 0 and must lie inside the list, because it is used
                    // unchecked below.
                    if (!parseIndex(raw, index) || index < 0 || static_cast<unsigned long long>(index) >= shared.size()) {
                        error = part + ": cell " + cellName(r, col) + " names shared string \"" + raw + "\" of " +
                                std::to_string(shared.size());
                        return false;
                    }
                    // Copied, not moved, because several cells may name the same string.
                    text = shared[static_cast<std::size_t>(index)];
                } else if (type == "b") {
                    // Values other than 1 and 0 are kept as written.
                    text = raw == "1" ? "TRUE" : raw == "0" ? "FALSE" : raw;
                } else if (type == "str") {
                    text = decodeEscapes(raw);
                } else if (type == "n") {
                    text = numberText(raw);
                } else {
                    text = raw; // errors ("#DIV/0!") and ISO dates, as written
                }
            }
            // Empty texts are dropped so that blank cells at the edges do not enlarge the table;
            // inside it they reappear as empty strings.
            if (text.empty()) continue;
            // The table is rows x columns of the cells seen so far: refused as soon as it would
            // be too big, not once every cell has been collected.
            rowSpan = std::max(rowSpan, static_cast<std::size_t>(r) + 1);
            columnSpan = std::max(columnSpan, static_cast<std::size_t>(col) + 1);
            // Two cells are enough to fail this: A1 and C1000 already span 1000 rows by 3 columns,
            // 3000 table cells. The cell count is tested as well, since repeated references add
            // cells without widening the span.
            if (cells.size() >= limits.maxCells || rowSpan * columnSpan > limits.maxCells) {
                error = part + ": the worksheet spans at least " + std::to_string(rowSpan) + " rows by " +
                        std::to_string(columnSpan) + " columns, more than " + std::to_string(limits.maxCells) + " cells";
                return false;
            }
            cells.push_back({r, col, std::move(text)});
        }
    }
    return true;
}

// The size the sheet declares for itself (<dimension ref="A1:C1000000"/>, written before the
// cells by every producer that writes it), checked before the sheet is parsed: a sheet that
// says it is too big is refused without building anything. Sheets without one are checked
// cell by cell.
bool dimensionFits(std::string_view xml, const std::string& part, const Limits& limits, std::string& error) {
    // The search ends where the cell data begins, so a sheet without a declared size is not
    // scanned to its end.
    const std::size_t data = xml.find("sheetData");
    const std::size_t at = xml.substr(0, data).find("<dimension");
    if (at == std::string_view::npos) return true;
    const std::size_t end = xml.find('>', at);
    const std::size_t ref = xml.substr(0, end).find("ref=", at);
    // A declaration that cannot be read passes here and in the tests below; this is an early
    // refusal, and readCells still applies the limits.
    if (ref == std::string_view::npos || ref + 5 >= xml.size()) return true;
    const char quote = xml[ref + 4];
    const std::size_t close = xml.find(quote, ref + 5);
    if (close == std::string_view::npos) return true;
    const std::string_view range = xml.substr(ref + 5, close - ref - 5);
    const std::size_t colon = range.find(':');
    // A reference to a single cell has no second corner and is let through.
    if (colon == std::string_view::npos) return true;
    const std::string_view last = range.substr(colon + 1);
    int column = 0;
    // Only the last corner counts, since the table starts at A1: "B2:C1000" is measured as 1000
    // rows by 3 columns.
    if (!columnOfReference(std::string(last), column)) return true;
    std::size_t digits = last.find_first_of("0123456789");
    long long rows = 0;
    if (digits == std::string_view::npos || !parseIndex(last.substr(digits), rows)) return true;
    // The row test comes first, so the product is formed only for a row count within the limit.
    if (rows > limits.maxRows || static_cast<std::size_t>(rows) * static_cast<std::size_t>(column + 1) > limits.maxCells) {
        error = part + ": the worksheet declares " + std::string(range) + " (" + std::to_string(rows) + " rows by " +
                std::to_string(column + 1) + " columns), more than " +
                (rows > limits.maxRows ? std::to_string(limits.maxRows) + " rows" : std::to_string(limits.maxCells) + " cells");
        return false;
    }
    return true;
}

// Rows and cells counted from the sheet's text by their element names, before the far larger
// parsed form is built: a sheet with more of them than asked for is refused from its bytes.
bool elementCountsFit(std::string_view xml, const std::string& part, const Limits& limits, std::string& error) {
    std::size_t rows = 0, cells = 0;
    // A closing tag yields an empty name, because the scan stops at its slash, so each element is
    // counted once, by its opening tag.
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        std::size_t end = at + 1;
        while (end < xml.size() && xml[end] != ' ' && xml[end] != '>' && xml[end] != '/' && xml[end] != '\t' &&
               xml[end] != '\n' && xml[end] != '\r')
            ++end;
        std::string_view name = xml.substr(at + 1, end - at - 1);
        // The prefix is dropped as in localName, so "x:row" counts as a row.
        if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        if (name == "row") ++rows;
        else if (name == "c") ++cells;
        else continue;
        // Counting stops at the first element over the limit, so an oversized sheet is not scanned
        // further.
        if (rows > static_cast<std::size_t>(limits.maxRows)) {
            error = part + ": more than " + std::to_string(limits.maxRows) + " rows";
            return false;
        }
        if (cells > limits.maxCells) {
            error = part + ": more than " + std::to_string(limits.maxCells) + " cells";
            return false;
        }
    }
    return true;
}

Result fail(std::string error) {
    Result r;
    r.error = std::move(error);
    return r;
}

// Serves the parts of a zip archive held in memory. The archive reads from the caller's buffer,
// which must outlive this object. After construction isOpen() must be checked, since read() needs
// an open archive.
class ZipParts {
public:
    ZipParts(const void* data, std::size_t size) {
        zip_error_t zerr;
        zip_error_init(&zerr);
        // The 0 leaves ownership of the buffer with the caller.
        zip_source_t* src = zip_source_buffer_create(data, size, 0, &zerr);
        if (src) {
            archive_ = zip_open_from_source(src, ZIP_RDONLY, &zerr);
            // A successful open hands the source to the archive; after a failed one it still
            // belongs to this code and must be freed.
            if (!archive_) zip_source_free(src);
        }
        if (!archive_) error_ = std::string("not a spreadsheet package (zip): ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
    }
    ~ZipParts() {
        // Discarding closes the archive without writing changes back.
        if (archive_) zip_discard(archive_);
    }
    ZipParts(const ZipParts&) = delete;
    ZipParts& operator=(const ZipParts&) = delete;

    const std::string& openError() const { return error_; }
    bool isOpen() const { return archive_ != nullptr; }

    PartStatus read(const std::string& name, std::string& bytes, std::string& error) {
        bytes.clear();
        // Names are matched without regard to case, so a relationship that spells a part
        // differently still finds it.
        const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0) return PartStatus::Missing;
        zip_stat_t st;
        zip_stat_init(&st);
        // The stated size allows a refusal before anything is unpacked.
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > kMaxPartBytes) {
            error = name + ": larger than " + std::to_string(kMaxPartBytes) + " bytes";
            return PartStatus::Failed;
        }
        zip_file_t* f = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
        if (!f) {
            error = name + ": " + zip_strerror(archive_);
            return PartStatus::Failed;
        }
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
            if (n < 0) {
                error = name + ": " + zip_file_strerror(f);
                zip_fclose(f);
                return PartStatus::Failed;
            }
            if (n == 0) break;
            // The bytes are counted as well, because the stated size may be absent or not match
            // what unpacks.
            if (bytes.size() + static_cast<std::size_t>(n) > kMaxPartBytes) {
                error = name + ": larger than " + std::to_string(kMaxPartBytes) + " bytes";
                zip_fclose(f);
                return PartStatus::Failed;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        zip_fclose(f);
        return PartStatus::Found;
    }

private:
    zip_t* archive_ = nullptr;
    std::string error_;
};

} // namespace

// Letters have no zero, hence the c - 1 in each step: column 25 gives "Z", and column 26 starts at
// c = 27, gives "A", goes on with c = 1 and gives "AA".
std::string columnName(int column) {
    std::string out;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (c - 1) % 26));
    return out;
}

std::string cellName(int row, int column) { return columnName(column) + std::to_string(row + 1); }

// Does the reading for all three overloads. PARTS supplies a part by name, so the bytes need not
// come from a zip. The first failure ends the call with its text.
Result readFirstSheet(const PartReader& parts, const Limits& limits) {
    std::string error;

    std::vector<Relationship> packageRels;
    if (!readRelationships(parts, "_rels/.rels", false, packageRels, error)) return fail(error);
    // The usual place of the workbook, used when the package has no relationships part or names no
    // office document.
    std::string workbookPart = "xl/workbook.xml";
    for (const auto& rel : packageRels) {
        if (endsWith(rel.type, kOfficeDocument)) {
            const auto resolved = resolveTarget("", rel.target);
            if (!resolved) return fail("_rels/.rels: bad workbook target \"" + rel.target + "\"");
            workbookPart = *resolved;
            break;
        }
    }

    std::string bytes;
    const PartStatus wst = parts(workbookPart, bytes, error);
    if (wst == PartStatus::Failed) return fail(error);
    if (wst == PartStatus::Missing) return fail("not a spreadsheet: the package has no workbook (" + workbookPart + ")");
    pugi::xml_document workbook;
    if (!parseXml(bytes, workbookPart, workbook, error)) return fail(error);
    pugi::xml_node firstSheet;
    for (pugi::xml_node n = child(child(workbook, "workbook"), "sheets").first_child(); n; n = n.next_sibling()) {
        if (isElement(n, "sheet")) {
            firstSheet = n;
            break;
        }
    }
    if (!firstSheet) return fail(workbookPart + ": the workbook has no worksheet");
    std::string sheetRelId;
    // The sheet element also has an unprefixed id of its own, so the relationship id is recognised
    // by having a prefix, whichever one the file binds.
    for (pugi::xml_attribute a = firstSheet.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        if (name.find(':') != std::string_view::npos && localName(a.name()) == "id") {
            sheetRelId = a.value();
            break;
        }
    }

    const std::string workbookRelsPart = relsPartOf(workbookPart);
    std::vector<Relationship> workbookRels;
    // Required here, since nothing else tells where the sheet is stored.
    if (!readRelationships(parts, workbookRelsPart, true, workbookRels, error)) return fail(error);
    std::string sheetPart, sharedPart;
    for (const auto& rel : workbookRels) {
        // Targets are resolved against the workbook's folder, so "worksheets/a.xml" in
        // "xl/workbook.xml" leads to "xl/worksheets/a.xml". The first match wins for the sheet as
        // for the shared strings.
        if (sheetPart.empty() && !sheetRelId.empty() && rel.id == sheetRelId) {
            const auto resolved = resolveTarget(folderOf(workbookPart), rel.target);
            if (!resolved) return fail(workbookRelsPart + ": bad worksheet target \"" + rel.target + "\"");
            sheetPart = *resolved;
        } else if (sharedPart.empty() && endsWith(rel.type, kSharedStrings)) {
            const auto resolved = resolveTarget(folderOf(workbookPart), rel.target);
            if (!resolved) return fail(workbookRelsPart + ": bad shared-strings target \"" + rel.target + "\"");
            sharedPart = *resolved;
        }
    }
    if (sheetPart.empty())
        return fail(workbookRelsPart + ": no relationship \"" + sheetRelId + "\" for the first worksheet");

    SharedStrings shared;
    shared.part = sharedPart;
    // Read before the sheet, because readCells resolves references to these strings as it goes.
    if (!sharedPart.empty() && !readSharedStrings(parts, shared, error)) return fail(error);

    const PartStatus sst = parts(sheetPart, bytes, error);
    if (sst == PartStatus::Failed) return fail(error);
    if (sst == PartStatus::Missing) return fail("the package has no " + sheetPart + " (the first worksheet)");
    // Both checks work on the raw text, so they must come before parsing. The declared size goes
    // first, as it can refuse without scanning the cells.
    if (!dimensionFits(bytes, sheetPart, limits, error) || !elementCountsFit(bytes, sheetPart, limits, error))
        return fail(error);
    pugi::xml_document sheet;
    if (!parseXml(bytes, sheetPart, sheet, error)) return fail(error);
    // The document has its own copy, so the raw text is released before the cells are collected;
    // clear() alone would keep the memory.
    bytes.clear();
    bytes.shrink_to_fit();
    if (!child(sheet, "worksheet")) return fail(sheetPart + ": not a worksheet");

    std::vector<Cell> cells;
    if (!readCells(sheet, sheetPart, shared, limits, cells, error)) return fail(error);

    Result result;
    Table& t = result.table;
    t.sheetName = firstSheet.attribute("name").value();
    for (const Cell& c : cells) {
        // The size follows from the cells found, not from the declared one: a lone cell C2 gives 2
        // rows and 3 columns.
        t.rowCount = std::max(t.rowCount, c.row + 1);
        t.columnCount = std::max(t.columnCount, c.column + 1);
    }
    // Guards the allocation below. The product is formed in size_t, since two int counts could
    // overflow.
    if (static_cast<std::size_t>(t.rowCount) * static_cast<std::size_t>(t.columnCount) > limits.maxCells)
        return fail(sheetPart + ": the worksheet spans " + std::to_string(t.rowCount) + " rows by " +
                    std::to_string(t.columnCount) + " columns, more than " + std::to_string(limits.maxCells) + " cells");
    // Gives every row the same width, so positions without a cell read as empty strings.
    t.rows.assign(static_cast<std::size_t>(t.rowCount), std::vector<std::string>(static_cast<std::size_t>(t.columnCount)));
    // When two cells have the same position, the later one in the file wins.
    for (Cell& c : cells) t.rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = std::move(c.text);
    result.ok = true;
    return result;
}

// The size is checked before the archive is opened. The reader passed on refers to the local
// archive, so it is good only for the duration of this call.
Result readFirstSheet(const void* data, std::size_t size, const Limits& limits) {
    if (size > kMaxFileBytes) return fail("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    ZipParts zip(data, size);
    if (!zip.isOpen()) return fail(zip.openError());
    return readFirstSheet(
        [&zip](const std::string& name, std::string& bytes, std::string& error) { return zip.read(name, bytes, error); },
        limits);
}

// The file is held in memory whole until the inner call returns, because the archive reads
// straight from those bytes.
Result readFirstSheet(const std::filesystem::path& file, const Limits& limits) {
    std::string bytes, error;
    if (!readWholeFile(file, kMaxFileBytes, bytes, error)) return fail(error);
    Result r = readFirstSheet(bytes.data(), bytes.size(), limits);
    if (!r.ok) r.error = file.string() + ": " + r.error;
    return r;
}

} // namespace eng::xlsx
