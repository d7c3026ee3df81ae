/*
 * Runs a table of texts through eng::percentEncode and compares each result with the exact string
 * expected.
 */
#include "engine/net/UrlEncode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Views carry their length, so a text may hold a NUL: the sv suffix keeps all three bytes of the
// last row.
struct Case {
    std::string_view text;
    std::string_view alsoKeep;
    std::string_view encoded;
};

TEST(UrlEncodeTest, EncodesAllButUnreservedAndKeptCharacters) {
    using namespace std::string_view_literals;
    // A percent sign is encoded even where it already starts an escape, so ..%2F becomes ..%252F.
    const Case cases[] = {
        {"", "", ""},
        {"tovi", "", "tovi"},
        {"AZaz09-_.~", "", "AZaz09-_.~"},
        {"a b", "", "a%20b"},
        {"a&b=c?d#e", "", "a%26b%3Dc%3Fd%23e"},
        {"100%", "", "100%25"},
        {"/tmp/x y", "", "%2Ftmp%2Fx%20y"},
        {"/tmp/x y", "/", "/tmp/x%20y"},
        {"/a:b/c", "/:", "/a:b/c"},
        {"..%2F", "/", "..%252F"},
        // Bytes outside ASCII go out byte by byte in upper-case hex.
        {"图", "", "%E5%9B%BE"},
        {"\x01\x7f\xff", "", "%01%7F%FF"},
        {"a\0b"sv, "", "a%00b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::percentEncode(c.text, c.alsoKeep), c.encoded) << "text '" << c.text << "' keep '" << c.alsoKeep << "'";
}

} // namespace
