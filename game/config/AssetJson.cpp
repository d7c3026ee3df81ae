/*
 * Writes and reads data assets of one fixed shape: an object with a type name and an array of
 * records. A reader goes from ReadFile() to ReadArray(), then checks each record with
 * CheckFields() before taking values with ReadInt() and ReadFloat(). Each reading step returns
 * false at the first problem and fills in the error with file, row, field and reason, where row 0
 * means the fault belongs to no single row.
 */
#include "game/config/AssetJson.h"

#include "engine/data/Files.h"

#include <cmath>
#include <limits>

namespace Sylvark::AssetJson {

std::string Write(std::string_view type, const std::vector<eng::Json>& records) {
    std::string out = "{\n  \"type\": " + eng::Json(std::string(type)).dump() + ",\n  \"dataArray\": [";
    for (std::size_t i = 0; i < records.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        out += records[i].dump();
    }
    // An empty list closes on the same line, as "dataArray": [], since no record has opened a new
    // one.
    out += records.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

// On success the array pointer points into doc, so doc must outlive it and stay unmodified. On
// failure the pointer is not set.
bool ReadArray(std::string_view text, const std::string& file, std::string_view type, eng::Json& doc,
               const eng::Json*& array, DataError& error) {
    eng::JsonParseResult parsed = eng::parseJson(text);
    if (!parsed.ok && !parsed.duplicateAt.empty()) {
        // A field named twice in a row: the row and the field, as for any other bad value.
        const std::vector<std::string>& at = parsed.duplicateAt;
        // A path of three parts, such as dataArray, 4, name, lies inside a record. The path counts
        // from 0 and errors count rows from 1, so this one is reported as row 5.
        const bool inRow = at.size() == 3 && at[0] == "dataArray";
        error = {file, inRow ? std::stoi(at[1]) + 1 : 0, at.back(), "appears twice: " + parsed.error};
        return false;
    }
    if (!parsed.ok) {
        error = {file, 0, "", "not valid JSON: " + parsed.error};
        return false;
    }
    doc = std::move(parsed.value);
    if (!doc.is_object()) {
        error = {file, 0, "", "the asset is not a JSON object"};
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "type" && it.key() != "dataArray") {
            error = {file, 0, it.key(), "unknown field"};
            return false;
        }
    }
    const auto t = doc.find("type");
    if (t == doc.end() || !t->is_string() || t->get_ref<const std::string&>() != type) {
        error = {file, 0, "type", "expected \"" + std::string(type) + "\""};
        return false;
    }
    const auto a = doc.find("dataArray");
    if (a == doc.end() || !a->is_array()) {
        error = {file, 0, "dataArray", "missing or not an array"};
        return false;
    }
    array = &*a;
    return true;
}

bool CheckFields(const eng::Json& record, const std::vector<const char*>& names, const std::string& file, int row,
                 DataError& error) {
    if (!record.is_object()) {
        error = {file, row, "", "the row is not a JSON object"};
        return false;
    }
    for (const char* name : names) {
        if (!record.contains(name)) {
            error = {file, row, name, "missing"};
            return false;
        }
    }
    // The listed names are all present by now, so equal counts mean there is nothing extra,
    // provided the list has no repeats. With 4 names and 5 fields, the loop looks for the stranger
    // to name it in the error.
    if (record.size() != names.size()) {
        for (auto it = record.begin(); it != record.end(); ++it) {
            bool known = false;
            for (const char* name : names) known = known || it.key() == name;
            if (!known) {
                error = {file, row, it.key(), "unknown field"};
                return false;
            }
        }
    }
    return true;
}

bool ReadInt(const eng::Json& record, const char* name, const std::string& file, int row, int32_t& out, DataError& error) {
    // CheckFields() should have passed for this record first, as at() needs the field to exist.
    const eng::Json& v = record.at(name);
    // Unsigned values are tested first and compared at full width, so 4294967296 is refused
    // instead of wrapping to 0. A value out of range in either branch drops to the last error,
    // while 1.5 or a string gets the "expected an integer" one.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int32_t>::max())) {
            out = static_cast<int32_t>(u);
            return true;
        }
    } else if (v.is_number_integer()) {
        const auto s = v.get<std::int64_t>();
        if (s >= std::numeric_limits<int32_t>::min() && s <= std::numeric_limits<int32_t>::max()) {
            out = static_cast<int32_t>(s);
            return true;
        }
    } else {
        error = {file, row, name, "expected an integer, found " + v.dump()};
        return false;
    }
    error = {file, row, name, v.dump() + " does not fit a 32-bit integer"};
    return false;
}

bool ReadFloat(const eng::Json& record, const char* name, const std::string& file, int row, float& out, DataError& error) {
    const eng::Json& v = record.at(name);
    if (!v.is_number()) {
        error = {file, row, name, "expected a number, found " + v.dump()};
        return false;
    }
    const double d = v.get<double>();
    // The range is tested on the double because casting a value such as 1e39 to float is
    // undefined. Lost precision is accepted: 0.1 becomes the nearest float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        error = {file, row, name, v.dump() + " does not fit a float"};
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadFile(const std::filesystem::path& file, std::string& text, DataError& error) {
    std::string why;
    // The size limit is passed to the read itself, and its reason for failing becomes the error
    // text.
    if (!eng::readWholeFile(file, kMaxAssetBytes, text, why)) {
        error = {file.string(), 0, "", why};
        return false;
    }
    return true;
}

} // namespace Sylvark::AssetJson
