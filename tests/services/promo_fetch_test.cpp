// The game-info fetch and the animation downloads against the real promotion server.
#include "PromoFixture.h"

#include "game/core/GameDataManager.h"
#include "tests/media/GifWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using promotest::Launch;
using promotest::PromoTest;
using Sylvark::GameDataManager;

namespace {

// Version tags sent in the record's Md5 fields. They are compared as text with the stored tag and
// are not checked against the file, which is why a later test can use "v2" as a new tag.
const char* kWoodMd5 = "1aefc0417e975189379265f5855d2d2a";
const char* kSkelMd5 = "37308f70e527389f3664550e43b7eae7";

// Builds the JSON by joining strings without escaping, so arguments must not contain quotes or
// backslashes.
std::string twoGifRecord(const std::string& woodMd5 = kWoodMd5, const std::string& googleurl = "https://example.com/review") {
    return R"({"Googleurl":")" + googleurl + R"(","Moreurl":"https://example.com/more","SplashNum":0,"Splashgames":[],
      "Recomgames":[{"Img":"tovi_woodcutter.gif","Md5":")" + woodMd5 + R"(","Url":"https://example.com/wood"},
                    {"Img":"tovi_skeleton.gif","Md5":")" + kSkelMd5 + R"(","Url":"https://example.com/skeleton"}]})";
}

// A small two-frame GIF of one colour, so a replaced file can be told from the sample.
std::string plainGif(GifByteType colour) {
    testgif::GifLayout s;
    s.width = 8;
    s.height = 8;
    s.globalColors = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}};
    s.loop = 0;
    auto a = testgif::solid(0, 0, 8, 8, colour);
    // GIF delays count hundredths of a second, so 10 is 0.1 s.
    a.delay = 10;
    // The second frame takes the next palette entry. The modulo wraps colour 2 to 0 and keeps the
    // index within the three colours.
    auto b = testgif::solid(0, 0, 8, 8, static_cast<GifByteType>((colour + 1) % 3));
    b.delay = 10;
    s.frames = {a, b};
    return testgif::encode(s);
}

// Reads the button object's own flag, whatever the state of its parents.
bool active(eng::ui::Button* b) { return b->gameObject().activeSelf(); }

} // namespace

TEST_F(PromoTest, RecordWithBothLinksAndTwoAnimationsShowsEverything) {
    serveRecord(twoGifRecord());
    serveSamples();
    Launch& l = relaunch();
    l.start();
    // Read straight after start, before the world runs, so the reply cannot have been handled yet.
    EXPECT_FALSE(active(l.moreGames)) << "hidden until the record arrives";
    EXPECT_FALSE(active(l.review));
    ASSERT_TRUE(l.runUntil([&] { return l.playing(); }));

    EXPECT_TRUE(eng::Log::contains("访问请求：" + base() + "IronGame.php?gamename=tovi"));
    EXPECT_TRUE(active(l.moreGames));
    EXPECT_TRUE(active(l.review));
    // A file fetched from the server is logged with the prefix 网络 (network), one taken from the
    // cache with 本地 (local). The tests tell the two routes apart by these prefixes.
    EXPECT_EQ(eng::Log::count("网络tovi_woodcutter.gif"), 1);
    EXPECT_EQ(eng::Log::count("网络tovi_skeleton.gif"), 1);
    EXPECT_FALSE(eng::Log::contains("本地"));
    EXPECT_TRUE(eng::Log::contains("下载存放路径：file://" + (cache() / "tovi_woodcutter.gif").string()));
    for (const char* n : {"tovi_woodcutter.gif", "tovi_skeleton.gif"})
        EXPECT_EQ(nettest::readFile(cache() / n), nettest::readFile(promotest::sampleGifs() / n)) << n;
    EXPECT_EQ(GameDataManager::GetString(GifNet::VersionKey("tovi_woodcutter.gif"), ""), kWoodMd5);
    EXPECT_EQ(GameDataManager::GetString(GifNet::VersionKey("tovi_skeleton.gif"), ""), kSkelMd5);
    EXPECT_TRUE(l.gifs().GifLoaded());
    ASSERT_EQ(l.gifs()._gifs.size(), 2u);

    // Each player shows its own animation, and it moves.
    ASSERT_EQ(l.players.size(), 2u);
    for (GifPlayer* p : l.players) {
        // Index picks from the list in the order the downloads finished, which need not be the
        // order in the record. The check therefore goes through _gifs and not through file names.
        EXPECT_EQ(p->_ironGifInfo, l.gifs()._gifs[static_cast<size_t>(p->Index)]);
        EXPECT_TRUE(p->DisplayOnImage->enabled());
        EXPECT_GT(p->_sprites.size(), 1u);
    }
    GifPlayer* first = l.players[0];
    auto shown = first->DisplayOnImage->sprite;
    l.world.run(1.0);
    EXPECT_NE(first->DisplayOnImage->sprite, shown);
    EXPECT_NE(first->DisplayOnImage->sprite, nullptr);

    // Clicks: the animation, the more-games link (every time), the review link.
    first->getComponent<eng::ui::Button>()->click();
    l.moreGames->click();
    l.moreGames->click();
    l.review->click();
    // The event number is the player's Index plus one, so player 0 reports GIF_1.
    EXPECT_EQ(analytics->count("event 导量GIF_1 点击=1"), 1);
    EXPECT_EQ(analytics->count("event 更多游戏 请求=1"), 2);
    EXPECT_EQ(analytics->count("event 评价 请求=1"), 1);
    // The first address is taken from the player's own entry, because finish order decides which
    // of the two animations it shows.
    const std::vector<std::string> want{first->_ironGifInfo->Url, "https://example.com/more", "https://example.com/more",
                                        "https://example.com/review"};
    EXPECT_EQ(opened, want);
}

TEST_F(PromoTest, SecondLaunchUsesTheLocalCopiesAndAChangedMd5DownloadsAgain) {
    serveRecord(twoGifRecord());
    serveSamples();
    {
        Launch& l = relaunch();
        l.start();
        ASSERT_TRUE(l.runUntil([&] { return l.playing(); }));
    }

    // Unchanged tags: nothing comes from the server, which no longer has the files.
    removeServedGifs();
    {
        Launch& l = relaunch();
        l.start();
        ASSERT_TRUE(l.runUntil([&] { return l.playing(); }));
        EXPECT_EQ(eng::Log::count("本地tovi_woodcutter.gif"), 1);
        EXPECT_EQ(eng::Log::count("本地tovi_skeleton.gif"), 1);
        // The first launch logged network lines for both files, so the log has to cover the
        // current launch alone for this to hold.
        EXPECT_FALSE(eng::Log::contains("网络"));
        EXPECT_FALSE(eng::Log::contains("File load error."));
        EXPECT_EQ(l.gifs()._gifs.size(), 2u);
    }

    // A new tag for the woodcutter: that file alone is downloaded again and replaced. Animations
    // are listed as they finish, and whether the local copy or the download finishes first is
    // up to the network, so the list is checked without its order.
    const std::string fresh = plainGif(0);
    serveGif("tovi_woodcutter.gif", fresh);
    // "v2" differs from the tag stored by the first launch, which is what triggers the new
    // download. The skeleton keeps its tag and stays local.
    serveRecord(twoGifRecord("v2"));
    {
        Launch& l = relaunch();
        l.start();
        ASSERT_TRUE(l.runUntil([&] { return l.playing(); }));
        EXPECT_EQ(eng::Log::count("网络tovi_woodcutter.gif"), 1);
        EXPECT_EQ(eng::Log::count("本地tovi_skeleton.gif"), 1);
        EXPECT_EQ(nettest::readFile(cache() / "tovi_woodcutter.gif"), fresh);
        EXPECT_EQ(GameDataManager::GetString(GifNet::VersionKey("tovi_woodcutter.gif"), ""), "v2");
        ASSERT_EQ(l.gifs()._gifs.size(), 2u);
        std::map<std::string, std::string> loaded;
        // Keyed by name because the order may vary. GifImg holds the bytes of the file itself, so
        // it can be compared with what was served.
        for (int i = 0; i < 2; ++i) loaded[l.gifs().GetGifInfo(i)->Img] = l.gifs().GetGifInfo(i)->GifImg;
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(loaded["tovi_woodcutter.gif"], fresh);
        EXPECT_EQ(loaded["tovi_skeleton.gif"], nettest::readFile(promotest::sampleGifs() / "tovi_skeleton.gif"));
        EXPECT_EQ(l.gifs().GetGifInfo(5), l.gifs().GetGifInfo(0)) << "out of range shows the first";
    }
    // The cache holds only the two files: downloads leave no temporary files behind.
    int files = 0;
    // The bool adds 0 or 1, so folders are not counted.
    for (auto& e : std::filesystem::directory_iterator(cache())) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(PromoTest, OneFailedDownloadKeepsEveryPlayerWaiting) {
    serveRecord(twoGifRecord());
    // Only the skeleton is served; the woodcutter's request ends in a 404.
    serveGif("tovi_skeleton.gif", nettest::readFile(promotest::sampleGifs() / "tovi_skeleton.gif"));
    Launch& l = relaunch();
    l.start();
    // Waits for both outcomes, since either the failure or the success may come first.
    ASSERT_TRUE(l.runUntil([&] {
        return eng::Log::contains("File load error.") && eng::Log::contains("Gif下载完成，图片信息：tovi_skeleton.gif");
    }));
    // Gives the players time to react wrongly, by hiding or by starting on the one animation that
    // did arrive.
    l.world.run(2.0);
    EXPECT_TRUE(eng::Log::contains("File load error.\nHTTP 404"));
    EXPECT_FALSE(l.gifs().GifLoaded());
    // One of the two entries finished. GifLoaded stays false until the whole list has, so a single
    // failure keeps both players waiting.
    EXPECT_EQ(l.gifs()._gifNum, 1);
    for (GifPlayer* p : l.players) {
        EXPECT_TRUE(p->gameObject().activeSelf()) << "still waiting";
        EXPECT_FALSE(p->DisplayOnImage->enabled());
        EXPECT_EQ(p->_ironGifInfo, nullptr);
    }
    EXPECT_TRUE(active(l.moreGames)) << "the links do not depend on the animations";
    EXPECT_FALSE(std::filesystem::exists(cache() / "tovi_woodcutter.gif"));
    // No tag is stored for a failed file; with one, the next launch could take the missing copy
    // for current.
    EXPECT_EQ(GameDataManager::GetString(GifNet::VersionKey("tovi_woodcutter.gif"), "none"), "none");
}

// Every way the record can fail to arrive or to be read.
enum class Host { Server, ClosedPort, None };
struct FetchFailure {
    const char* name;
    Host host;
    const char* record;  // null: the server has no record for the game (404)
    // Part of the log line that marks the outcome. The test waits for it before it checks
    // anything, so it must be text this failure produces.
    const char* logLine;
    bool playersGiveUp;  // nothing loaded and said so: the players hide for good
};

const std::vector<FetchFailure>& fetchFailures() {
    // The strings are static because the table keeps bare c_str() pointers into them, which must
    // stay valid for as long as the table is used.
    static const std::string good = twoGifRecord();
    // A 64 KB record of 32,000 nested lists: refused before it is built, not a stack overflow.
    static const std::string deep = R"({"Recomgames":)" + std::string(32000, '[') + std::string(32000, ']') + "}";
    // In the empty_body row the players keep waiting, unlike in the others: an empty reply does
    // not finish the animation step. The server_error and huge_body rows both have a null record,
    // and the test tells them apart by name.
    static const std::vector<FetchFailure> cases = {
        {"no_server", Host::ClosedPort, good.c_str(), "访问失败：", true},
        {"no_host_set", Host::None, good.c_str(), "访问失败：no promotion host is set", true},
        {"server_error", Host::Server, nullptr, "访问失败：HTTP 404", true},
        {"empty_body", Host::Server, "", "返回值为空", false},
        {"broken_json", Host::Server, R"({"Moreurl":"https://example.com/more","Recomgames":[)",
         "the game-info record cannot be read", true},
        {"wrong_type", Host::Server, R"({"Moreurl":"https://example.com/more","SplashNum":"3"})",
         "the game-info record cannot be read", true},
        {"huge_body", Host::Server, nullptr, "访问失败：", true},
        {"deep_nesting", Host::Server, deep.c_str(), "JSON nested deeper than 64 levels", true},
    };
    return cases;
}

class PromoFetchFailure : public PromoTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PromoFetchFailure, ButtonsStayHiddenAndThePlayersFollowTheFailureRules) {
    const FetchFailure& c = fetchFailures()[GetParam()];
    const std::string name = c.name;
    // An empty string is not null, so empty_body serves a record with no content. The huge_body
    // record is built here with 200,000 characters of padding, and the remaining null case deletes
    // the record file to get the 404.
    if (c.record) serveRecord(c.record);
    else if (name == "huge_body") serveRecord(R"({"Moreurl":"https://example.com/more","pad":")" + std::string(200000, 'x') + "\"}");
    else std::filesystem::remove(root_->path / "records" / "tovi.json");
    // The animations are on offer in all cases, so the missing network lines further down show
    // that none was requested and not that a request failed.
    serveSamples();
    if (c.host == Host::ClosedPort) settings.promoHost = "http://127.0.0.1:" + std::to_string(nettest::closedPort());
    if (c.host == Host::None) settings.promoHost.clear();
    // The changed host has to be applied before the relaunch, which makes the request.
    setSettings();

    Launch& l = relaunch();
    l.start();
    ASSERT_TRUE(l.runUntil([&] { return eng::Log::contains(c.logLine); }));
    l.world.run(1.0);
    EXPECT_FALSE(active(l.moreGames));
    EXPECT_FALSE(active(l.review));
    // Without a record both calls report that there is no link to use.
    EXPECT_FALSE(l.iron().moreGame_URL(false));
    EXPECT_FALSE(l.iron().appraise_URL(true));
    EXPECT_EQ(l.iron()._ironGameInfo, nullptr);
    EXPECT_FALSE(eng::Log::contains("网络"));
    // GifLoaded means that loading is over, not that something was loaded. It turns true with an
    // empty list, and that is the players' sign to hide.
    EXPECT_EQ(l.gifs().GifLoaded(), c.playersGiveUp);
    for (GifPlayer* p : l.players) {
        EXPECT_EQ(p->gameObject().activeSelf(), !c.playersGiveUp);
        EXPECT_FALSE(p->DisplayOnImage->enabled());
    }
    EXPECT_TRUE(opened.empty());
    // Even a click sent straight to the hidden button must report and open nothing.
    l.moreGames->click();
    EXPECT_EQ(analytics->countPrefix("event "), 0);
}

// The parameter is an index into the table, and the generator turns it into the row's name.
// GoogleTest accepts only letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, PromoFetchFailure, ::testing::Range<size_t>(0, fetchFailures().size()),
                         [](const auto& info) { return std::string(fetchFailures()[info.param].name); });

namespace {
// Counts how many review managers get built. The test resets it before each launch, so the
// expected value is 0 or 1.
int g_reviewManagers = 0;
struct CountingReview : DesktopReviewManager {
    CountingReview() { ++g_reviewManagers; }
};
} // namespace

// Only the exact text "0" starts the in-app review; anything else is an address.
TEST_F(PromoTest, GoogleurlZeroStartsTheInAppReviewAndNothingElseDoes) {
    struct Case {
        const char* googleurl;
        bool review;
    };
    // " 0" and "0 " would pass if the text were trimmed first, and "10" if it were merely searched
    // for a 0. With both store page settings this makes eight launches.
    for (const Case c : {Case{"0", true}, Case{" 0", false}, Case{"10", false}, Case{"0 ", false}}) {
        SCOPED_TRACE(std::string("Googleurl=[") + c.googleurl + "]");
        for (bool storePage : {true, false}) {
            settings.storePageUrl = storePage ? "https://store.example.com/sylvark" : "";
            setSettings();
            serveRecord(twoGifRecord(kWoodMd5, c.googleurl));
            serveSamples();
            opened.clear();
            analytics->lines.clear();
            g_reviewManagers = 0;
            // The factory builds the counting manager, so a review shows up in the counter even
            // when no page gets opened.
            ReviewManager::installFactory([]() -> std::unique_ptr<ReviewManager> { return std::make_unique<CountingReview>(); });

            Launch& l = relaunch();
            l.start();
            ASSERT_TRUE(l.runUntil([&] { return l.iron()._ironGameInfo != nullptr; }));
            EXPECT_TRUE(active(l.review));
            l.review->click();
            l.world.step(5);
            EXPECT_EQ(eng::Log::contains("OpenReview"), c.review);
            EXPECT_EQ(g_reviewManagers, c.review ? 1 : 0);
            // The link event belongs to the address route; starting the in-app review does not
            // report it.
            EXPECT_EQ(analytics->count("event 评价 请求=1"), c.review ? 0 : 1);
            // With a store page set, the desktop review opens that page and logs that it is over.
            // Without one it stops at PlayStoreNotFound and opens nothing.
            if (c.review && storePage) {
                EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.com/sylvark"});
                EXPECT_TRUE(eng::Log::contains("open review over !"));
            } else if (c.review) {
                EXPECT_TRUE(opened.empty());
                EXPECT_TRUE(eng::Log::contains("requestFlowOperation:PlayStoreNotFound"));
                EXPECT_FALSE(eng::Log::contains("open review over !"));
            } else {
                // Not an http(s) address: refused by the opener, never handed to the desktop.
                EXPECT_TRUE(opened.empty());
                EXPECT_FALSE(eng::Log::contains("requestFlowOperation"));
            }
        }
    }
}

TEST_F(PromoTest, ImgNamesNeverLeaveTheCacheFolderOrTouchSavedProgress) {
    // A saved value under the same key as one of the image names below. It must still be 100 at
    // the end.
    GameDataManager::SetInt("Sylvark_Gold", 100);
    const std::string gif = plainGif(1);
    // Both names can be downloaded, so a wrongly accepted entry would leave a file, a tag or a log
    // line to find.
    serveGif("x.gif", gif);
    serveGif("Sylvark_Gold", gif);
    serveRecord(R"({"Recomgames":[{"Img":"../../x.gif","Md5":"t0"},{"Img":"x.gif","Md5":"t1","Url":"https://example.com/x"},
                                  {"Img":"..","Md5":"t2"},{"Img":"sub/","Md5":"t3"},{"Img":"","Md5":"t4"},
                                  {"Img":"Sylvark_Gold","Md5":"t5"},{"Img":"a b.gif","Md5":"t6"}]})");
    Launch& l = relaunch();
    l.start();
    ASSERT_TRUE(l.runUntil([&] { return l.gifs().GifLoaded(); }));
    // Seven entries with one usable name, x.gif, leave six refusals. Had "../../x.gif" been cut
    // down to "x.gif", there would be fewer refusals and a second claim on that file.
    EXPECT_EQ(eng::Log::count("promotion: skipping the animation"), 6) << "names are refused, never cut down";
    ASSERT_EQ(l.gifs()._gifs.size(), 1u);
    EXPECT_EQ(nettest::readFile(cache() / "x.gif"), gif);
    // "t1" comes from the plain x.gif entry; "t0" belongs to the refused path that ends in the
    // same name.
    EXPECT_EQ(GameDataManager::GetString(GifNet::VersionKey("x.gif"), ""), "t1");
    EXPECT_EQ(eng::Log::count("网络x.gif"), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir().parent_path() / "x.gif"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "x.gif"));
    EXPECT_EQ(GameDataManager::GetInt("Sylvark_Gold"), 100);
    EXPECT_EQ(GameDataManager::GetString("x.gif", "none"), "none") << "tags are not stored under bare names";
    ASSERT_TRUE(l.runUntil([&] { return l.playing(); }));
    // One animation loaded, so index 1 is out of range and falls back to the first entry.
    EXPECT_EQ(l.players[1]->_ironGifInfo->Img, "x.gif") << "both players show the one animation";
}

TEST_F(PromoTest, ATagStoredUnderTheBareNameByOlderBuildsStillFindsTheLocalCopy) {
    serveRecord(twoGifRecord());
    // Sets up by hand what an older build leaves behind: the files in the cache and their tags
    // under the bare file names. No animation is served, so a download could not succeed.
    std::filesystem::create_directories(cache());
    for (const char* n : {"tovi_woodcutter.gif", "tovi_skeleton.gif"})
        nettest::writeFile(cache() / n, nettest::readFile(promotest::sampleGifs() / n));
    GameDataManager::SetString("tovi_woodcutter.gif", kWoodMd5);
    GameDataManager::SetString("tovi_skeleton.gif", kSkelMd5);
    Launch& l = relaunch();
    l.start();
    ASSERT_TRUE(l.runUntil([&] { return l.playing(); }));
    EXPECT_EQ(eng::Log::count("本地tovi_woodcutter.gif"), 1);
    EXPECT_FALSE(eng::Log::contains("网络"));
    // After the launch the tag is also found under the new key.
    EXPECT_EQ(GameDataManager::GetString(GifNet::VersionKey("tovi_woodcutter.gif"), ""), kWoodMd5);
}

// What a broken server or a cut connection hands over instead of the animation.
struct BadBody {
    const char* name;
    // A function and not the bytes, so the GIF is encoded when a test asks for it.
    std::string (*bytes)();
};

// The cut GIF still begins with a valid header, so looking at the first bytes is not enough to
// reject it; the HTML page fails even that.
const BadBody kBadBodies[] = {
    {"html_page", [] { return std::string("<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>"); }},
    {"truncated_gif", [] { std::string g = plainGif(2); return g.substr(0, g.size() / 2); }},
};

class PromoBadDownload : public PromoTest, public ::testing::WithParamInterface<BadBody> {};

TEST_P(PromoBadDownload, IsNeitherCachedNorTaggedAndTheNextLaunchFetchesItAgain) {
    serveRecord(twoGifRecord());
    serveSamples();
    // Has to come after serveSamples, which would otherwise put the good woodcutter back.
    serveGif("tovi_woodcutter.gif", GetParam().bytes());
    {
        Launch& l = relaunch();
        l.start();
        ASSERT_TRUE(l.runUntil([&] { return eng::Log::contains("tovi_woodcutter.gif is not an animation"); }));
        // The other download goes on over the real loopback: wait for it, not for a time.
        ASSERT_TRUE(l.runUntil([&] { return std::filesystem::exists(cache() / "tovi_skeleton.gif"); }));
        l.world.run(1.0);
        EXPECT_FALSE(std::filesystem::exists(cache() / "tovi_woodcutter.gif"));
        // With neither a file nor a tag left behind, the next launch has nothing to mistake for a
        // current copy.
        EXPECT_EQ(GameDataManager::GetString(GifNet::VersionKey("tovi_woodcutter.gif"), "none"), "none");
        EXPECT_FALSE(l.gifs().GifLoaded()) << "a failed download, like any other";
        EXPECT_TRUE(std::filesystem::exists(cache() / "tovi_skeleton.gif"));
    }
    // The server is healthy again. The second launch fetches the woodcutter alone, as the skeleton
    // was cached and tagged the first time.
    serveSamples();
    {
        Launch& l = relaunch();
        l.start();
        ASSERT_TRUE(l.runUntil([&] { return l.playing(); }));
        EXPECT_EQ(eng::Log::count("网络tovi_woodcutter.gif"), 1);
        EXPECT_EQ(eng::Log::count("本地tovi_skeleton.gif"), 1);
        EXPECT_EQ(nettest::readFile(cache() / "tovi_woodcutter.gif"),
                  nettest::readFile(promotest::sampleGifs() / "tovi_woodcutter.gif"));
        EXPECT_EQ(GameDataManager::GetString(GifNet::VersionKey("tovi_woodcutter.gif"), ""), kWoodMd5);
    }
}

// Each body's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Bodies, PromoBadDownload, ::testing::ValuesIn(kBadBodies),
                         [](const auto& info) { return std::string(info.param.name); });
