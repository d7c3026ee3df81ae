/*
 * Checks how ServiceSettings::load settles on its values: defaults when there is no file, then the
 * JSON file, then environment variables over the file. Each test writes its JSON into a temporary
 * folder, loads it and compares the fields. Values of the wrong form must leave the defaults in
 * place, and the captured log is searched to see that full keys and ids do not appear there. The
 * last test pins the masked form of such values.
 */
#include "game/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override { clearEnv(); }
    void TearDown() override { clearEnv(); }
    static void clearEnv() {
        // Environment variables belong to the whole process, so they are cleared before and after
        // each test; a value left by one test would override the file in the next. A new variable
        // that a test sets belongs in this list too.
        for (const char* v : {"SYLVARK_ANALYTICS_APP_ID", "SYLVARK_AD_APP_KEY", "SYLVARK_CHANNEL_ID",
                              "SYLVARK_HOUSE_ADS_FILL_RATE", "SYLVARK_HOUSE_ADS_LATENCY", "SYLVARK_HOUSE_ADS_VIDEO_SECONDS"})
            unsetenv(v);
    }
    // Each call replaces the same services.json. The stream is a temporary, so the text is flushed
    // and the file closed before the path is returned to load.
    fs::path write(const std::string& text) {
        fs::path f = dir.path() / "services.json";
        std::ofstream(f) << text;
        return f;
    }
    eng::test::TempDir dir;
};

} // namespace

TEST_F(Settings, DefaultsHaveTheIssuedForms) {
    // No test file of this name is written, so the values come from the defaults alone.
    ServiceSettings s = ServiceSettings::load(dir.path() / "missing.json");
    EXPECT_TRUE(ServiceSettings::isAnalyticsAppId(s.analyticsAppId));
    EXPECT_TRUE(ServiceSettings::isAdAppKey(s.adAppKey));
    EXPECT_TRUE(ServiceSettings::isChannelId(s.channelId));
    EXPECT_EQ(s.houseAds.fillRate, 1.0);
}

TEST_F(Settings, FileThenEnvironment) {
    auto f = write(R"({"analytics_app_id":"AAAABBBBCCCCDDDDEEEEFFFF00001111","ad_app_key":"abcdef01",
                      "channel_id":"play.google.com","house_ads":{"fill_rate":0.5,"load_latency":2,"video_seconds":3,
                      "offerwall":true,"seed":9}})");
    ServiceSettings s = ServiceSettings::load(f);
    EXPECT_EQ(s.analyticsAppId, "AAAABBBBCCCCDDDDEEEEFFFF00001111");
    EXPECT_EQ(s.adAppKey, "abcdef01");
    EXPECT_EQ(s.houseAds.fillRate, 0.5);
    EXPECT_EQ(s.houseAds.loadLatency, 2.0);
    EXPECT_EQ(s.houseAds.videoSeconds, 3.0);
    EXPECT_TRUE(s.houseAds.offerwall);
    EXPECT_EQ(s.houseAds.seed, 9u);

    setenv("SYLVARK_AD_APP_KEY", "00ff00ff", 1);
    setenv("SYLVARK_CHANNEL_ID", "apps.example.cn", 1);
    setenv("SYLVARK_HOUSE_ADS_FILL_RATE", "0.25", 1);
    // The same file is loaded again, now under three variables: the fill rate goes from 0.5 to
    // 0.25, while the analytics id, which has no variable set, still comes from the file.
    s = ServiceSettings::load(f);
    EXPECT_EQ(s.adAppKey, "00ff00ff");
    EXPECT_EQ(s.channelId, "apps.example.cn");
    EXPECT_EQ(s.analyticsAppId, "AAAABBBBCCCCDDDDEEEEFFFF00001111");
    EXPECT_EQ(s.houseAds.fillRate, 0.25);
    // Nothing secret reached the log whole.
    EXPECT_FALSE(eng::Log::contains("AAAABBBBCCCCDDDDEEEEFFFF00001111"));
    EXPECT_FALSE(eng::Log::contains("00ff00ff"));
    EXPECT_FALSE(eng::Log::contains("abcdef01"));
}

TEST_F(Settings, WrongFormsAreRejectedWithoutEchoingThem) {
    // Built without load, so it holds the plain defaults that each rejected case is compared with.
    const ServiceSettings defaults;
    struct Case {
        const char* json;
        const char* why;
    } cases[] = {
        {R"({"analytics_app_id":"0123456789abcdef0123456789abcdef"})", "lower-case app id"},
        {R"({"analytics_app_id":"0123456789ABCDEF"})", "short app id"},
        {R"({"ad_app_key":"ABCDEF01"})", "upper-case key"},
        {R"({"ad_app_key":"abcdef012"})", "long key"},
        {R"({"ad_app_key":12345678})", "number key"},
        {R"({"channel_id":"play google.com"})", "space in channel"},
        {R"({"channel_id":"-bad.example"})", "label starts with a hyphen"},
        {R"({"house_ads":{"fill_rate":1.5}})", "fill rate above 1"},
        {R"({"house_ads":{"load_latency":"fast"}})", "latency as text"},
        {"{not json", "malformed"},
        {"[1,2]", "not an object"},
    };
    for (const auto& c : cases) {
        // Cleared in each round, so the two or more "services:" lines required below must come
        // from this load and not from an earlier case.
        eng::Log::clearCaptured();
        ServiceSettings s = ServiceSettings::load(write(c.json));
        EXPECT_EQ(s.analyticsAppId, defaults.analyticsAppId) << c.why;
        EXPECT_EQ(s.adAppKey, defaults.adAppKey) << c.why;
        EXPECT_EQ(s.channelId, defaults.channelId) << c.why;
        EXPECT_EQ(s.houseAds.fillRate, defaults.houseAds.fillRate) << c.why;
        EXPECT_EQ(s.houseAds.loadLatency, defaults.houseAds.loadLatency) << c.why;
        EXPECT_GE(eng::Log::count("services:"), 2) << c.why << ": the rejection is logged";
    }
    eng::Log::clearCaptured();
    // This value has the 32 characters and the capitals of the id accepted above, but letters
    // beyond F. With no file either, the default must stand.
    setenv("SYLVARK_ANALYTICS_APP_ID", "SECRETSECRETSECRETSECRETSECRETXX", 1);
    ServiceSettings s = ServiceSettings::load(dir.path() / "none.json");
    EXPECT_EQ(s.analyticsAppId, defaults.analyticsAppId);
    EXPECT_FALSE(eng::Log::contains("SECRETSECRETSECRETSECRETSECRETXX"));
}

TEST(SettingsMask, ShowsOnlyAHeadAndTheLength) {
    EXPECT_EQ(ServiceSettings::Masked("0123456789ABCDEF0123456789ABCDEF"), "012***(32 chars)");
    EXPECT_EQ(ServiceSettings::Masked("1a2b3c4d"), "1a2***(8 chars)");
    EXPECT_EQ(ServiceSettings::Masked("abc"), "***(3 chars)");
    EXPECT_EQ(ServiceSettings::Masked("\n\nxyzxyzxyz"), "??x***(11 chars)");
}
