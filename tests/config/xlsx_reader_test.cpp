// The spreadsheet reader against files of two real producers and against damaged packages.
#include "TestSupport.h"

#include "engine/data/Files.h"
#include "engine/data/Xlsx.h"

#include <gtest/gtest.h>

using namespace sylvark_test;
namespace xlsx = eng::xlsx;

namespace {

using Row = std::vector<std::string>;

TEST(XlsxReader, ReadsSharedStringsAndNumbersFromLibxlsxwriter) {
    TempDir dir;
    const auto file = dir / "book.xlsx";
    // The first row has a gap and the second has no cells, so the reader must keep positions
    // instead of closing them up. The second sheet is there to show that its text does not leak
    // into the result.
    writeXlsx(file, {{"Data",
                      {{T("Level"), E, N(7), N(2.5)},
                       {},
                       {T("关卡"), T("5;2,12;3"), N(-3), N(12)}}},
                     {"Other", {{T("not the first sheet")}}}});
    const xlsx::Result r = xlsx::readFirstSheet(file);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.table.sheetName, "Data");
    EXPECT_EQ(r.table.rowCount, 3);
    EXPECT_EQ(r.table.columnCount, 4);
    // Cells come back as text whatever their type: the number 7 has no decimal point added and 2.5
    // keeps its fraction.
    EXPECT_EQ(r.table.rows[0], (Row{"Level", "", "7", "2.5"}));
    // An empty row still counts and is padded to the table's four columns, so callers can index
    // any column of any row.
    EXPECT_EQ(r.table.rows[1], (Row{"", "", "", ""}));
    EXPECT_EQ(r.table.rows[2], (Row{"关卡", "5;2,12;3", "-3", "12"}));
}

TEST(XlsxReader, DecodesCharactersTheProducerEscaped) {
    // XML cannot carry most control characters; spreadsheets write them as _xHHHH_.
    TempDir dir;
    // The second literal is split because a hex escape takes in the hex digits that follow it;
    // joined up, the b of "break" would become part of the character code.
    writeXlsx(dir / "book.xlsx", {{"Data", {{T("a\x01b"), T("line\x0b" "break")}}}});
    const xlsx::Result r = xlsx::readFirstSheet(dir / "book.xlsx");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.table.rows[0], (Row{"a\x01b", "line\x0b" "break"}));
}

TEST(XlsxReader, ReadsInlineStringsAndNumericCellsFromOpenpyxl) {
    const xlsx::Result r = xlsx::readFirstSheet(fixture("openpyxl_sparse.xlsx"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.table.sheetName, "Sparse");
    ASSERT_EQ(r.table.rowCount, 4);
    // The width of 5 comes from E4 alone. The first row stops at D1 and is padded with one empty
    // string.
    ASSERT_EQ(r.table.columnCount, 5);
    // B1, rows 2 and 3 and the cells between B4 and E4 are absent from the file.
    EXPECT_EQ(r.table.rows[0], (Row{"关卡", "", "7", "2.5", ""}));
    // Row(5) is five empty strings, so a row missing from the file reads the same as a row of
    // blank cells.
    EXPECT_EQ(r.table.rows[1], (Row(5)));
    EXPECT_EQ(r.table.rows[2], (Row(5)));
    EXPECT_EQ(r.table.rows[3], (Row{"", "TRUE", "", "", "x"}));
}

TEST(XlsxReader, FindsTheFirstWorksheetThroughTheWorkbookNotByFileName) {
    TempDir dir;
    const auto plain = dir / "plain.xlsx";
    writeXlsx(plain, {{"First", {{T("first")}}}, {"Second", {{T("second")}}}});
    // Swap the two worksheet parts and their relationships: the first sheet now lives in
    // sheet2.xml and sheet1.xml holds the second one.
    std::string rels = readPart(plain, "xl/_rels/workbook.xml.rels");
    // Both positions are found before either digit is changed. After the first change the text
    // would hold the same target twice and the second search could hit the wrong one.
    const auto a = rels.find("worksheets/sheet1.xml"), b = rels.find("worksheets/sheet2.xml");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    // "worksheets/sheet" is 16 characters long, so offset 16 is the digit of the file name.
    rels[a + 16] = '2';
    rels[b + 16] = '1';
    const auto swapped = dir / "swapped.xlsx";
    // Contents and relationships are swapped together, so the workbook still means the same. A
    // reader that simply opened sheet1.xml would return "second".
    rewriteZip(plain, swapped,
               {{"xl/_rels/workbook.xml.rels", rels},
                {"xl/worksheets/sheet1.xml", readPart(plain, "xl/worksheets/sheet2.xml")},
                {"xl/worksheets/sheet2.xml", readPart(plain, "xl/worksheets/sheet1.xml")}});
    const xlsx::Result r = xlsx::readFirstSheet(swapped);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.table.sheetName, "First");
    ASSERT_EQ(r.table.rowCount, 1);
    EXPECT_EQ(r.table.rows[0][0], "first");
}

TEST(XlsxReader, ReadsFromMemoryLikeFromAFile) {
    std::string bytes, error;
    // The second argument caps the read at 1 << 20 bytes, one mebibyte, which the fixture has to
    // fit into.
    ASSERT_TRUE(eng::readWholeFile(fixture("openpyxl_levels.xlsx"), 1 << 20, bytes, error)) << error;
    const xlsx::Result fromMemory = xlsx::readFirstSheet(bytes.data(), bytes.size());
    const xlsx::Result fromFile = xlsx::readFirstSheet(fixture("openpyxl_levels.xlsx"));
    ASSERT_TRUE(fromMemory.ok) << fromMemory.error;
    // Both entry points must give the same rows, so callers may use either one for the same
    // workbook.
    EXPECT_EQ(fromMemory.table.rows, fromFile.table.rows);
}

// One way to spoil a good workbook, together with the text that the reader's error has to contain.
struct Damage {
    const char* name;
    // Keyed by the path inside the package. A string replaces that part's content, and nullopt
    // removes the part.
    std::map<std::string, std::optional<std::string>> parts;
    const char* expected; // part of the error line
};

// It adds nothing to the fixture; it exists to carry the Damage parameter into the test below.
class XlsxDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(XlsxDamage, IsReportedNotRead) {
    TempDir dir;
    const auto good = dir / "good.xlsx";
    // The good workbook holds both text and numbers. The text matters: without it, the cases that
    // empty or remove the shared strings would have nothing to break.
    writeXlsx(good, {{"Data", {{T("a"), N(1)}, {T("b"), N(2)}}}});
    const auto bad = dir / "bad.xlsx";
    rewriteZip(good, bad, GetParam().parts);
    const xlsx::Result r = xlsx::readFirstSheet(bad);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(GetParam().expected), std::string::npos) << r.error;
    // The import tool promises errors of one line, so the reader's message must not contain a line
    // break either.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
}

// DeclaredTooBigBeforeAnyCellIsRead has a single small cell, so only its dimension element can
// cause the refusal. HugeSpan declares no dimension and has just two cells, but the second is at
// XFD1048576, so a full grid would need 1048576 rows by 16384 columns, over 17 billion cells.
// RelationshipClimbsOut points the worksheet target above the package root. The lambda turns the
// name field into the test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, XlsxDamage,
    ::testing::Values(
        Damage{"NoWorkbook", {{"xl/workbook.xml", std::nullopt}}, "no workbook"},
        Damage{"NoWorksheetPart", {{"xl/worksheets/sheet1.xml", std::nullopt}}, "xl/worksheets/sheet1.xml"},
        Damage{"MalformedSheet", {{"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"}}, "malformed XML"},
        Damage{"SharedStringOutOfRange",
               {{"xl/sharedStrings.xml", "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>"}},
               "shared string"},
        Damage{"NoSharedStringsPart", {{"xl/sharedStrings.xml", std::nullopt}},
               "names a shared string, but the package has no part xl/sharedStrings.xml"},
        Damage{"DeclaredTooBigBeforeAnyCellIsRead",
               {{"xl/worksheets/sheet1.xml",
                 "<worksheet><dimension ref=\"A1:C1000000\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                 "</sheetData></worksheet>"}},
               "declares A1:C1000000 (1000000 rows by 3 columns), more than"},
        Damage{"BadCellReference",
               {{"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"1A\"><v>1</v></c></row></sheetData></worksheet>"}},
               "bad cell reference"},
        Damage{"HugeSpan",
               {{"xl/worksheets/sheet1.xml",
                 "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                 "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row></sheetData></worksheet>"}},
               "more than"},
        Damage{"RelationshipClimbsOut",
               {{"xl/_rels/workbook.xml.rels",
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                 "Target=\"../../../etc/passwd\"/></Relationships>"}},
               "bad worksheet target"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XlsxReader, SheetBeyondTheCallersLimitsIsRefusedBeforeItIsBuilt) {
    TempDir dir;
    const auto file = dir / "five.xlsx";
    writeXlsx(file, {{"Data", {{N(1), N(2)}, {N(3), N(4)}, {N(5), N(6)}, {N(7), N(8)}, {N(9), N(10)}}}});
    // The default limits accept this file, so the refusals below are due to the limits passed in.
    ASSERT_TRUE(xlsx::readFirstSheet(file).ok);
    struct Case {
        xlsx::Limits limits;
        const char* expected;
    };
    // The sheet has 5 rows and 10 cells, and each case trips one limit only. With {3, 100} the
    // cells fit but the rows do not; with {10, 4} the rows fit but the cells do not.
    for (const Case& c : {Case{{3, 100}, "more than 3 rows"}, Case{{10, 4}, "more than 4 cells"}}) {
        const xlsx::Result r = xlsx::readFirstSheet(file, c.limits);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
    // Limits are inclusive: 5 rows and 10 cells pass with {5, 10}.
    EXPECT_TRUE(xlsx::readFirstSheet(file, {5, 10}).ok) << "exactly at the limits";
}

TEST(XlsxReader, RejectsWhatIsNotAPackage) {
    TempDir dir;
    writeFile(dir / "text.xlsx", "Level,EnemyNum\n1,7\n");
    const xlsx::Result r = xlsx::readFirstSheet(dir / "text.xlsx");
    EXPECT_FALSE(r.ok);
    // The message has to name the file, since the content alone gives a user nothing to search
    // for.
    EXPECT_NE(r.error.find("text.xlsx"), std::string::npos) << r.error;
    EXPECT_FALSE(xlsx::readFirstSheet(dir / "missing.xlsx").ok);
    // A null pointer with size zero is an ordinary failure, so callers need not test for an empty
    // buffer first.
    EXPECT_FALSE(xlsx::readFirstSheet(nullptr, 0).ok);
}

TEST(XlsxReader, NamesCellsLikeASpreadsheet) {
    // Arguments are zero-based with the row first, while the name puts the column letters first:
    // (2, 25) gives column Z and row 3.
    EXPECT_EQ(xlsx::cellName(0, 0), "A1");
    EXPECT_EQ(xlsx::cellName(2, 25), "Z3");
    // Column 26 is the first one after Z, so this covers the change from one letter to two.
    EXPECT_EQ(xlsx::cellName(9, 26), "AA10");
    // XFD is 24 * 676 + 6 * 26 + 4 = 16384 counted from one, so its zero-based index is 16383.
    EXPECT_EQ(xlsx::columnName(16383), "XFD");
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    TempDir dir;
    const auto file = dir / "asset.json";
    // The old text is longer on purpose: writing over it in place without truncating would leave
    // its tail behind the new text.
    writeFile(file, "old contents that are longer than the new ones");
    std::string error;
    ASSERT_TRUE(eng::writeFileAtomically(file, "new", error)) << error;
    EXPECT_EQ(readFile(file), "new");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    // Only asset.json may remain, so a temporary file used for the write must be gone by the time
    // the call returns.
    EXPECT_EQ(entries, 1);
    // The writer does not create missing folders; it returns false and fills in the error.
    EXPECT_FALSE(eng::writeFileAtomically(dir / "no-such-folder" / "asset.json", "x", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
