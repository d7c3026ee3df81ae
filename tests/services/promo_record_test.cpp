// Reading the game-info record, reducing "Img" names, and the promotion settings.
#include "game/services/promotion/GifNet.h"
#include "game/services/gameinfo/IronGameInfo.h"
#include "game/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

// The text mixes present, unknown, null and absent keys. "Extra" is no field and is passed over, a
// null text reads like a missing one, and 3.0 is taken as the whole number 3.
TEST(PromoRecord, ReadsFieldsByNameAndKeepsDefaultsForMissingKeys) {
    auto r = IronGameInfo::Read(R"({"Moreurl":"https://m","SplashNum":3.0,"Extra":{"x":1},"Googleurl":null,
        "Recomgames":[{"Img":"a.gif","Md5":"m1","Url":"https://a","More":1},{"Img":"b.gif"}],
        "Splashgames":[{"Img":"s.png","Md5":"m2"}]})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Moreurl, "https://m");
    EXPECT_EQ(r->Googleurl, "");
    EXPECT_EQ(r->SplashNum, 3);
    ASSERT_EQ(r->Recomgames.size(), 2u);
    EXPECT_EQ(r->Recomgames[0]->Img, "a.gif");
    EXPECT_EQ(r->Recomgames[0]->Md5, "m1");
    EXPECT_EQ(r->Recomgames[0]->Url, "https://a");
    EXPECT_EQ(r->Recomgames[1]->Md5, "");
    EXPECT_EQ(r->Recomgames[1]->Url, "");
    EXPECT_TRUE(r->Recomgames[1]->GifImg.empty());
    ASSERT_EQ(r->Splashgames.size(), 1u);

    // An empty object is a valid record with every checked field at its default, unlike the empty
    // text in the next test, which fails as not being JSON.
    auto empty = IronGameInfo::Read("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->SplashNum, 0);
    EXPECT_TRUE(empty->Recomgames.empty());
}

TEST(PromoRecord, WrongTypesBrokenTextAndOversizedInputFailWithAReason) {
    std::string many = R"({"Recomgames":[)";
    // Counting from 0 through kMaxEntries inclusive gives one entry more than the limit, so with
    // the 64 named in the expected reason the list holds 65. The comma goes in front of each entry
    // but the first.
    for (size_t i = 0; i <= IronGameInfo::kMaxEntries; ++i) many += std::string(i ? "," : "") + R"({"Img":"a.gif"})";
    many += "]}";
    // The filler alone is kMaxBytes long, so the key, quotes and braces push the text past the
    // limit while it stays well-formed JSON.
    const std::string huge = R"({"Moreurl":")" + std::string(IronGameInfo::kMaxBytes, 'x') + R"("})";
    struct Case {
        std::string text;
        const char* reason;
    };
    // The SplashNum rows fail for different causes: a text, a fraction, a value beyond 64-bit
    // integers, and 2^32, which narrowed to 32 bits would wrap to 0 and look like the default.
    // Errors inside a list carry the index of the entry: {"Img":"a"} is accepted, so the message
    // names Recomgames[1].
    for (const Case& c : std::vector<Case>{
             {R"({"Googleurl":0})", "\"Googleurl\" must be a text"},
             {R"({"Moreurl":["https://m"]})", "\"Moreurl\" must be a text"},
             {R"({"SplashNum":"3"})", "SplashNum"},
             {R"({"SplashNum":1.5})", "SplashNum"},
             {R"({"SplashNum":1e300})", "SplashNum"},
             {R"({"SplashNum":4294967296})", "SplashNum"},
             {R"({"Recomgames":{}})", "\"Recomgames\" must be a list"},
             {R"({"Recomgames":[1]})", "Recomgames[0]: an entry must be an object"},
             {R"({"Recomgames":[{"Img":"a"},{"Img":5}]})", "Recomgames[1]: \"Img\" must be a text"},
             {R"({"Splashgames":[{"Url":true}]})", "Splashgames[0]: \"Url\" must be a text"},
             {R"({"Moreurl":"x")", "not JSON"},
             {"", "not JSON"},
             {"[]", "must be a JSON object"},
             {"\"text\"", "must be a JSON object"},
             {many, "more than 64"},
             {huge, "bytes, more than"},
         }) {
        // Declared anew for each case, so a reason left by an earlier row cannot satisfy the
        // search below.
        std::string error;
        EXPECT_FALSE(IronGameInfo::Read(c.text, &error)) << c.text.substr(0, 60);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 60) << " -> " << error;
    }
}

TEST(PromoRecord, ImgNamesThatAreNotPlainFileNamesAreRefused) {
    struct Case {
        const char* img;
        const char* safe;
    };
    // A name comes back unchanged or as an empty text, not repaired: "a/b/../c.gif" does not turn
    // into "c.gif". "a..gif" has no separator and is still refused, as are percent-escaped
    // separators and a UTF-8 character outside ASCII.
    for (const Case& c : {Case{"tovi_woodcutter.gif", "tovi_woodcutter.gif"}, Case{"../../x.gif", ""},
                          Case{"/etc/passwd", ""}, Case{"C:\\games\\y.gif", ""}, Case{"a/b/../c.gif", ""},
                          Case{"..", ""}, Case{".", ""}, Case{"dir/", ""}, Case{"", ""}, Case{".hidden", ""},
                          Case{"a..gif", ""}, Case{"a b.gif", ""}, Case{"x%2F..%2Fy", ""}, Case{"Sylvark_Gold", ""},
                          Case{"Sylvark_TopLeftType", ""}, Case{"\xe5\x9b\xbe.gif", ""}}) {
        EXPECT_EQ(GifNet::SafeFileName(c.img), c.safe) << c.img;
    }
    EXPECT_EQ(GifNet::SafeFileName(std::string(129, 'a')), "");
    // The path is absolute, so its own slash is the third one after "file:". Slashes stay as they
    // are and the space becomes %20.
    EXPECT_EQ(GifNet::FileUrl("/data/my games/x.gif"), "file:///data/my%20games/x.gif");
}

TEST(PromoSettings, PromotionHostAndStorePageAreCheckedDeploymentSettings) {
    struct Case {
        const char* host;
        bool ok;
        const char* origin;
    };
    // A bare host gets https, an explicit http is kept, and promoOrigin() lowers the scheme and
    // drops a closing slash. IPv6 needs its brackets to keep the port's colon apart. Ports 0 and
    // 70000 fall outside 1 to 65535.
    for (const Case& c : {Case{"promo.example.com", true, "https://promo.example.com"},
                          Case{"http://127.0.0.1:8080", true, "http://127.0.0.1:8080"},
                          Case{"HTTPS://promo.example.com/", true, "https://promo.example.com"},
                          Case{"http://[::1]:9000", true, "http://[::1]:9000"}, Case{"ftp://promo.example.com", false, ""},
                          Case{"promo.example.com/path", false, ""}, Case{"user@promo.example.com", false, ""},
                          Case{"promo.example.com:0", false, ""}, Case{"promo.example.com:70000", false, ""},
                          Case{"http://", false, ""}, Case{"", false, ""}}) {
        EXPECT_EQ(ServiceSettings::isPromoHost(c.host), c.ok) << c.host;
        if (c.ok) {
            ServiceSettings s;
            s.promoHost = c.host;
            EXPECT_EQ(s.promoOrigin(), c.origin) << c.host;
        }
    }
    EXPECT_EQ(ServiceSettings().promoOrigin(), "");

    eng::test::TempDir dir;
    const auto file = dir.path() / "services.json";
    // The j delimiter is needed because the text itself contains )" after alert(1, which would end
    // a plain raw string there.
    std::ofstream(file) << R"j({"promo_host":"promo.example.com:8443","store_page_url":"javascript:alert(1)"})j";
    ServiceSettings fromFile = ServiceSettings::load(file);
    // Keys are judged one by one: the refused store page does not cost the file its valid host.
    EXPECT_EQ(fromFile.promoHost, "promo.example.com:8443");
    EXPECT_EQ(fromFile.storePageUrl, "") << "only an http(s) store page is taken";

    ::setenv("SYLVARK_PROMO_HOST", "http://127.0.0.1:1234", 1);
    ::setenv("SYLVARK_STORE_PAGE_URL", "https://store.example.com/app", 1);
    // The variables win over the file and are read during load, so they can be unset before the
    // checks and do not leak into later tests.
    ServiceSettings fromEnv = ServiceSettings::load(file);
    ::unsetenv("SYLVARK_PROMO_HOST");
    ::unsetenv("SYLVARK_STORE_PAGE_URL");
    EXPECT_EQ(fromEnv.promoOrigin(), "http://127.0.0.1:1234");
    EXPECT_EQ(fromEnv.storePageUrl, "https://store.example.com/app");
}
