#pragma once
// A fault in a data table: which file, which row (1-based; 0 when the fault is not in one row),
// which field, and what is wrong.
#include <string>

namespace Sylvark {

struct DataError {
    std::string file;
    int row = 0;
    std::string field;
    std::string message;

    // "LevelDispose.json: row 7, field Birth_1_2: ..." (parts that are not known left out).
    std::string ToString() const;
};

} // namespace Sylvark
