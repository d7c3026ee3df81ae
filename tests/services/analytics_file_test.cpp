/*
 * Checks the JSON Lines analytics writer byte for byte, first on its own and then as the backend
 * the service layer picks when none is installed. The service clock is fixed so that whole lines
 * can be compared, and each test writes into its own temporary directory. Where a test reads a
 * file back, the writer has been destroyed or uninstalled first, so everything is on disk. The
 * expected strings are a file format: a change in key order, number spelling or escaping is a
 * change for whoever reads the file.
 */
#include "ServicesFixture.h"

#include "game/services/analytics/JsonLinesAnalytics.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/Json.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// Binary mode keeps a stray carriage return visible instead of letting the platform drop it. The
// final newline adds no empty entry, so the size equals the number of reports; a file that cannot
// be opened gives an empty list.
Lines readLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Lines out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

class AnalyticsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceClock::set([] { return int64_t{1700000000}; });
    }
    eng::test::TempDir dir;
};

} // namespace

TEST_F(AnalyticsFile, EveryReportIsOneExactJsonLine) {
    const fs::path file = dir.path() / "analytics.jsonl";
    {
        JsonLinesAnalytics a(file);
        // The application id passed here must not appear in the file; the start line has only the
        // channel.
        a.start("0123456789ABCDEF0123456789ABCDEF", "play.google.com");
        a.event("横幅", {{"请求", std::string("1")}});
        a.event("玩家关卡3状态", {{"盾牌", std::string("等级1")}, {"武器", std::string("等级2")}});
        // The types stay apart in the output: the integer 42 has no decimal point, while the
        // double 3.0 keeps its ".0".
        a.event("mixed", {{"b", true}, {"d", 2.5}, {"i", 42LL}, {"w", 3.0}});
        a.missionBegin("关卡3");
        a.missionCompleted("关卡3");
        a.missionFailed("关卡4", "");
        a.chargeRequest("1700000000-2", "视频", 1.0, "CNY", 1.0, "AD");
        a.chargeSuccess("1700000000-2");
    }
    EXPECT_EQ(readLines(file), (Lines{
        R"({"ts":1700000000,"type":"start","channel":"play.google.com"})",
        R"({"ts":1700000000,"type":"event","id":"横幅","params":{"请求":"1"}})",
        R"({"ts":1700000000,"type":"event","id":"玩家关卡3状态","params":{"武器":"等级2","盾牌":"等级1"}})",
        R"({"ts":1700000000,"type":"event","id":"mixed","params":{"b":true,"d":2.5,"i":42,"w":3.0}})",
        R"({"ts":1700000000,"type":"mission","state":"begin","mission":"关卡3"})",
        R"({"ts":1700000000,"type":"mission","state":"completed","mission":"关卡3"})",
        R"({"ts":1700000000,"type":"mission","state":"failed","mission":"关卡4","cause":""})",
        R"({"ts":1700000000,"type":"charge_request","order":"1700000000-2","item":"视频","amount":1.0,"currency":"CNY","virtual_amount":1.0,"payment":"AD"})",
        R"({"ts":1700000000,"type":"charge_success","order":"1700000000-2"})",
    }));
    // Appending: a second writer keeps what was there.
    JsonLinesAnalytics(file).chargeSuccess("x");
    // Nine lines from the first writer plus this one.
    EXPECT_EQ(readLines(file).size(), 10u);
}

// Replacement works byte by byte: the two-byte truncated and overlong forms give two U+FFFD, and
// the three-byte surrogate gives three.
TEST_F(AnalyticsFile, TextsAreEscapedAndInvalidUtf8IsReplaced) {
    EXPECT_EQ(JsonLinesAnalytics::quote("a\"b\\c\n\t\x01/"), R"("a\"b\\c\n\t\u0001/")");
    EXPECT_EQ(JsonLinesAnalytics::quote("木头"), "\"木头\"");
    EXPECT_EQ(JsonLinesAnalytics::quote("\xF0\x9F\x8C\xB2"), "\"\xF0\x9F\x8C\xB2\"");  // 4-byte sequence kept
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(JsonLinesAnalytics::quote("a\xFF" "b"), "\"a\xEF\xBF\xBD" "b\"");
    EXPECT_EQ(JsonLinesAnalytics::quote("\xE6\x9C"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");          // truncated
    EXPECT_EQ(JsonLinesAnalytics::quote("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");          // overlong
    EXPECT_EQ(JsonLinesAnalytics::quote("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");  // surrogate

    // Whatever goes in, every line is one valid JSON object that gives the text back.
    const fs::path file = dir.path() / "a.jsonl";
    // Ends the object early, breaks the line and starts a forged record. If the newline were not
    // escaped, the file would have more than one line.
    const std::string nasty = "}\n{\"type\":\"start\"\r\x7f\x1f\"\\";
    JsonLinesAnalytics(file).event(nasty, {{nasty, nasty}});
    Lines lines = readLines(file);
    ASSERT_EQ(lines.size(), 1u);
    auto parsed = eng::parseJson(lines[0]);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.value["id"], nasty);
    EXPECT_EQ(parsed.value["params"][nasty], nasty);
}

// Lines as the file has always had them: shortest round-trip numbers, null for what is not a
// number, one U+FFFD for each byte that starts no valid UTF-8 sequence, in keys as in values.
TEST_F(AnalyticsFile, NumbersAndBrokenTextKeepTheirFormerSpelling) {
    const fs::path file = dir.path() / "a.jsonl";
    {
        JsonLinesAnalytics a(file);
        // The last value is -(2^53 + 1), which a double cannot hold; passing integers through
        // double would end it in 992. NaN has no JSON form and becomes null, and negative zero
        // keeps its sign.
        a.event("n", {{"a", 0.1}, {"b", 1e-7}, {"c", -0.0}, {"d", 1.7976931348623157e308}, {"e", 1.0 / 3.0},
                      {"f", std::numeric_limits<double>::quiet_NaN()}, {"g", -9007199254740993LL}});
        a.event("a\xE6\x9C" "b", {{"k\xFF", std::string("\x7F\x1F\xC3\xA9")}});
        a.chargeRequest("o", "i", 12345678.9, "CNY", 1e21, "AD");
    }
    EXPECT_EQ(readLines(file), (Lines{
        R"({"ts":1700000000,"type":"event","id":"n","params":{"a":0.1,"b":1e-07,"c":-0.0,"d":1.7976931348623157e+308,"e":0.3333333333333333,"f":null,"g":-9007199254740993}})",
        "{\"ts\":1700000000,\"type\":\"event\",\"id\":\"a\xEF\xBF\xBD\xEF\xBF\xBD" "b\",\"params\":{\"k\xEF\xBF\xBD\":\"\x7F\\u001f\xC3\xA9\"}}",
        R"({"ts":1700000000,"type":"charge_request","order":"o","item":"i","amount":12345678.9,"currency":"CNY","virtual_amount":1e+21,"payment":"AD"})",
    }));
}

// No analytics backend is installed here, so the first report creates the default one. The data
// directory has to be set before that, since it decides where the file goes.
TEST_F(AnalyticsFile, TheServiceLayerWritesToTheDataDirectoryByDefault) {
    eng::Paths::setDataDir(dir.path());
    ServiceSettings s;
    s.channelId = "store.example.org";
    ServiceSettings::setCurrent(s);
    ConstApp::Reload();
    {
        eng::test::TestWorld world;
        auto net = std::make_shared<ScriptedAdNetwork>();
        AdNetwork::install(net);
        IronManager::Instance()->Init();
        net->videoAvailable = true;
        IronManager::Instance()->showVideo([] {});
        AnalyticsBackend::uninstall();  // closes the file
    }
    Lines lines = readLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"ts":1700000000,"type":"start","channel":"store.example.org"})");
    // Only the start of the line is compared, because the device id differs from one data
    // directory to the next.
    EXPECT_EQ(lines[1].rfind(R"({"ts":1700000000,"type":"profile","profile":")", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], R"({"ts":1700000000,"type":"event","id":"视频","params":{"展示":"1"}})");

    // The device id is kept for the next run.
    std::string firstProfile = lines[1];
    // After the uninstall, current() makes a new backend that appends to the same file. An
    // identical profile line shows that the id was read back and not generated again.
    AnalyticsBackend::current().setAnonymousProfile(AnalyticsBackend::current().deviceId());
    AnalyticsBackend::uninstall();
    lines = readLines(dir.path() / "analytics.jsonl");
    EXPECT_EQ(lines.back(), firstProfile);
}

// Analytics must not disturb the game: with a directory in the file's place, both reports are
// dropped without an exception, and the second one does not repeat the error.
TEST_F(AnalyticsFile, AnUnwritableFileIsReportedOnceAndNothingElseHappens) {
    eng::Log::clearCaptured();
    fs::create_directories(dir.path() / "blocked.jsonl");  // a directory where the file should be
    JsonLinesAnalytics a(dir.path() / "blocked.jsonl");
    a.event("e", {});
    a.chargeSuccess("1");
    EXPECT_EQ(eng::Log::count("analytics: cannot open"), 1);
}
