/*
 * Checks which addresses eng::openUrl accepts and what then happens to them. The fixture replaces
 * the process-wide opener with a recorder, so accepted addresses can be compared and refused ones
 * shown to cause no call. The last test does without the fixture and goes through the real opener,
 * which finds a script in a temporary folder by way of PATH.
 */
#include "engine/net/OpenUrl.h"

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "tests/net/NetTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

class OpenUrlTest : public testing::Test {
protected:
    std::vector<std::string> opened;
    void SetUp() override {
        // The lambda captures this, so it must not stay installed after the test object is gone;
        // TearDown replaces it with an empty function.
        eng::setUrlOpenerForTest([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        eng::Log::clearCaptured();
    }
    void TearDown() override { eng::setUrlOpenerForTest({}); }
};

TEST_F(OpenUrlTest, HttpAndHttpsAddressesAreOpened) {
    const std::vector<std::string> good = {
        "http://example.com",
        "https://play.example.com/store/apps/details?id=tovi&hl=zh",
        "HTTPS://EXAMPLE.COM/",
        "hTTp://127.0.0.1:8080/googleAd/IronGame/",
        "https://example.com/a;b$(c)`d`|e&f",
    };
    for (const auto& url : good) EXPECT_TRUE(eng::openUrl(url)) << url;
    // Compares bytes and order, so an address that was lower-cased or escaped on the way would
    // fail.
    EXPECT_EQ(opened, good);
}

TEST_F(OpenUrlTest, AnythingElseIsRefusedAndLogged) {
    // The length of 21 keeps the NUL and the x behind it. Without it the string would end at the
    // slash and be an acceptable address.
    const std::string refused[] = {
        "",
        "0",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "mailto:someone@example.com",
        "market://details?id=tovi",
        "httpx://example.com",
        "http:/example.com",
        "http://",
        "https:///path",
        " http://example.com",
        "http://example.com/a b",
        "http://example.com/\n--help",
        "http://example.com/\t",
        std::string("http://example.com/\0x", 21),
        "http://example.com/\x7f",
        "-http://example.com",
    };
    for (const auto& url : refused) {
        // Cleared on each pass, or the message for an earlier address would satisfy the check for
        // this one.
        eng::Log::clearCaptured();
        EXPECT_FALSE(eng::isOpenableUrl(url)) << url;
        EXPECT_FALSE(eng::openUrl(url)) << url;
        EXPECT_TRUE(eng::Log::contains("refused to open")) << url;
    }
    EXPECT_TRUE(opened.empty());
}

// The real opener: a stand-in xdg-open on PATH records its arguments, so the test sees
// exactly what a browser would receive, and that no shell took part.
TEST(OpenUrlSpawn, RunsXdgOpenWithTheAddressAsOneArgument) {
    nettest::TempDir dir("openurl");
    const auto record = dir.path / "args.txt";
    const auto script = dir.path / "xdg-open";
    // Arguments go to a .part file that is renamed at the end, so the record exists only once it
    // is complete.
    nettest::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + record.string() +
                                   ".part\"; done\nmv \"" + record.string() + ".part\" \"" + record.string() + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.path.string() + ":" + saved).c_str(), 1);

    // If a shell expanded this, touch would create the file pwned. ${IFS} stands where a space
    // would get the address refused.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + (dir.path / "pwned").string() + ")&x=`id`;exit|'\"*";
    const bool started = eng::openUrl(url);
    ::setenv("PATH", saved.c_str(), 1);
    // Checked after PATH is restored, since a failed ASSERT leaves the test at once.
    ASSERT_TRUE(started);

    for (int i = 0; i < 10000 && (!std::filesystem::exists(record) || eng::runningUrlOpeners() > 0); ++i) {
        eng::Http::poll(); // reaps the finished opener
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(nettest::readFile(record), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "pwned"));
    EXPECT_EQ(eng::runningUrlOpeners(), 0u) << "the opener was reaped";
}

} // namespace
