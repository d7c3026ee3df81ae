/*
 * Joins the known parts, adding a separator only after earlier text: with row 7 and no file the
 * result starts "row 7".
 */
#include "game/config/DataError.h"

namespace Sylvark {

std::string DataError::ToString() const {
    std::string out = file;
    std::string where;
    if (row > 0) where = "row " + std::to_string(row);
    if (!field.empty()) where += (where.empty() ? "field " : ", field ") + field;
    if (!where.empty()) out += (out.empty() ? "" : ": ") + where;
    if (!message.empty()) out += (out.empty() ? "" : ": ") + message;
    return out;
}

} // namespace Sylvark
