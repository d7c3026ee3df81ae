/*
 * Runs a promotion server on loopback and checks what it serves, what it refuses and how it copes
 * with bad input. Tests lay out records/ and gifs/ under a temporary root, start a server on it
 * and question it through the engine's HTTP client, httplib or a raw socket. Fixture tests share
 * one root and one server, so they must leave those files alone; tests of start-up, origins, links
 * and the sample folder start a server of their own. Files that must stay private hold marker
 * words such as SECRET, so a leak shows in the body even when the status looks right.
 */
#include "engine/media/Gif.h"
#include "engine/net/Http.h"

#include "tests/net/NetTestUtil.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <random>

namespace {

using eng::Http;
using nettest::PromoServer;
using nettest::TempDir;

// Compared byte for byte with the served body, so the line break inside the raw string is part of
// the record. Md5 holds the plain text v1 rather than a digest; the sample test, which does
// compare digests, reads another folder.
const char* kRecord = R"({"Googleurl":"0","Moreurl":"https://example.com/more","SplashNum":0,"Splashgames":[],
"Recomgames":[{"Img":"blob.gif","Md5":"v1","Url":"https://example.com/a"}]})";

// The generator is seeded afresh in the call, so equal sizes give equal bytes. At 300000 random
// bytes the content has zeros and high values, which a transfer treating it as text would damage.
// It is not a decodable animation.
std::string blob(size_t size) {
    std::string s(size, '\0');
    std::mt19937 rng(11);
    for (auto& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Returns once the request has finished, so callers can read status, body and error straight away.
// Callers also pass URLs that answer 404 or refuse the connection, so a true wait result has to
// mean finished, not succeeded. A failed wait is recorded but the request is still returned.
std::shared_ptr<eng::HttpRequest> fetch(const std::string& url, eng::HttpOptions opts = {}) {
    auto req = Http::get(url, std::move(opts));
    EXPECT_TRUE(Http::waitForTest(req)) << url;
    return req;
}

// Gives lower-case hex, two digits per byte, so the 16 bytes of an MD5 become 32 characters. The
// case matters because the result is compared as text with a record's Md5 field.
std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < len; ++i) {
        static const char* d = "0123456789abcdef";
        // High half first: byte 0xa7 appends d[10], an a, and then d[7], a 7.
        hex += d[digest[i] >> 4];
        hex += d[digest[i] & 15];
    }
    return hex;
}

class PromoServerTest : public testing::Test {
protected:
    // Googletest calls this once before the suite's first test. The files are written before the
    // server starts, so it finds both folders in place.
    static void SetUpTestSuite() {
        root_ = new TempDir("promo");
        nettest::writeFile(root_->path / "records" / "tovi.json", kRecord);
        nettest::writeFile(root_->path / "records" / "other-game_2.json", R"({"Moreurl":""})");
        // The size is relied on elsewhere: the body limit test uses 299999 and 300000, and the
        // slow client test expects 300000 bytes back.
        nettest::writeFile(root_->path / "gifs" / "blob.gif", blob(300000));
        // Three kinds of forbidden file: a dot file inside the served folder, a file one level
        // above it, and one in the sibling folder whose .gif ending means that a check of the
        // extension alone would let it through.
        nettest::writeFile(root_->path / "gifs" / ".hidden", "hidden");
        nettest::writeFile(root_->path / "secret.txt", "SECRET-ROOT");
        nettest::writeFile(root_->path / "records" / "secret.gif", "SECRET-RECORDS");
        server_ = new PromoServer(root_->path);
    }
    static void TearDownTestSuite() {
        // The server goes first, so that it is not left running on a folder that is being removed.
        delete server_;
        delete root_;
    }
    // A fatal failure here makes googletest skip the test body, so a server that did not start
    // gives one clear message instead of a string of failed requests.
    void SetUp() override { ASSERT_GT(server_->port(), 0) << "server did not start: " << server_->firstLine(); }

    // Static because googletest builds a new fixture object for each test, while the server and
    // its folder have to outlive them.
    static TempDir* root_;
    static PromoServer* server_;
};
TempDir* PromoServerTest::root_ = nullptr;
PromoServer* PromoServerTest::server_ = nullptr;

TEST_F(PromoServerTest, ServesTheRecordAsJson) {
    auto req = fetch(server_->base() + "IronGame.php?gamename=tovi");
    ASSERT_TRUE(req->ok()) << req->error();
    EXPECT_EQ(req->status(), 200);
    EXPECT_EQ(req->body(), kRecord);
    EXPECT_EQ(req->contentType(), "application/json");

    // The second name shows that a dash, an underscore and a digit are accepted in a game name.
    auto other = fetch(server_->base() + "IronGame.php?gamename=other-game_2");
    EXPECT_TRUE(other->ok()) << other->error();
    EXPECT_EQ(other->body(), R"({"Moreurl":""})");
}

TEST_F(PromoServerTest, NamesThatAreNotPlainIdentifiersAnswer404) {
    // The escapes stand for a slash (%2F), a zero byte (%00) and a space (%20). Joined unchecked
    // to the records folder with .json added, ..%2Frecords%2Ftovi would lead back to the real
    // tovi.json, so a 404 there shows that the name itself was refused.
    const char* queries[] = {
        "",                         // no game name at all
        "?gamename=",
        "?gamename=Tovi",           // names are case-sensitive: no such record
        "?gamename=missing",
        "?gamename=tovi.json",
        "?gamename=..%2Frecords%2Ftovi",
        "?gamename=../secret",
        "?gamename=tovi%00",
        "?gamename=to%20vi",
        "?gamename=%2Ftmp%2Fx",
        "?name=tovi",
    };
    for (const char* q : queries) {
        auto req = fetch(server_->base() + "IronGame.php" + q);
        EXPECT_EQ(req->status(), 404) << q;
        EXPECT_FALSE(req->ok()) << q;
        EXPECT_EQ(req->error(), "HTTP 404") << q;
        EXPECT_EQ(req->body().find("SECRET"), std::string::npos) << q;
    }
    // 65 plain letters with no record behind them: the test pins the 404, not which check produces
    // it.
    const std::string longName(65, 'a');
    EXPECT_EQ(fetch(server_->base() + "IronGame.php?gamename=" + longName)->status(), 404);
}

TEST_F(PromoServerTest, AnimationsAreServedByteForByte) {
    auto req = fetch(server_->base() + "blob.gif");
    ASSERT_TRUE(req->ok()) << req->error();
    EXPECT_EQ(req->contentType(), "image/gif");
    EXPECT_EQ(req->body(), nettest::readFile(root_->path / "gifs" / "blob.gif"));

    auto missing = fetch(server_->base() + "nothing.gif");
    EXPECT_EQ(missing->status(), 404);
    EXPECT_FALSE(missing->ok());
}

TEST_F(PromoServerTest, PathsOutsideTheGifFolderAreRefused) {
    // Sent raw: an ordinary client would clean up the dots before the server sees them.
    const char* targets[] = {
        "/googleAd/IronGame/../secret.txt",
        "/googleAd/IronGame/../../secret.txt",
        "/googleAd/IronGame/..%2Fsecret.txt",
        "/googleAd/IronGame/%2e%2e%2fsecret.txt",
        "/googleAd/IronGame/%2E%2E/secret.txt",
        "/googleAd/IronGame/..%2F..%2Fsecret.txt",
        "/googleAd/IronGame/..%5Csecret.txt",
        "/googleAd/IronGame/..",
        "/googleAd/IronGame/%2e%2e",
        "/googleAd/IronGame/.hidden",
        "/googleAd/IronGame/..%2Frecords%2Fsecret.gif",
        "/googleAd/IronGame/%2Fetc%2Fpasswd",
        "/googleAd/IronGame//etc/passwd",
        "/googleAd/IronGame/gifs/../secret.txt",
        "/secret.txt",
        "/records/tovi.json",
    };
    // Either refusal will do, since a malformed target may be rejected before it is looked up. The
    // body is searched as well: root: is how a passwd file usually begins, and hidden is the
    // content of the dot file.
    for (const char* t : targets) {
        const auto r = nettest::rawGet(server_->port(), t);
        EXPECT_TRUE(r.status == 404 || r.status == 400) << t << " answered " << r.status;
        EXPECT_EQ(r.body.find("SECRET"), std::string::npos) << t;
        EXPECT_EQ(r.body.find("root:"), std::string::npos) << t;
        EXPECT_EQ(r.body.find("hidden"), std::string::npos) << t;
    }
    // The control for the list above: the same prefix with a real file answers 200, so the
    // refusals do not come from a wrong prefix or a broken client.
    EXPECT_EQ(nettest::rawGet(server_->port(), "/googleAd/IronGame/blob.gif").status, 200) << "the raw client works";
}

TEST_F(PromoServerTest, BodyLargerThanTheLimitFails) {
    eng::HttpOptions opts;
    // One byte less than the file's 300000. The request must fail and leave no partial body
    // behind.
    opts.maxBodyBytes = 299999;
    auto tooBig = fetch(server_->base() + "blob.gif", opts);
    EXPECT_FALSE(tooBig->ok());
    EXPECT_NE(tooBig->error().find("too big"), std::string::npos) << tooBig->error();
    EXPECT_TRUE(tooBig->body().empty());

    // Exactly the file's size, which must pass: the limit is inclusive.
    opts.maxBodyBytes = 300000;
    EXPECT_TRUE(fetch(server_->base() + "blob.gif", opts)->ok());
}

TEST(PromoServerProcess, ListensOnLoopbackAndStopsCleanly) {
    TempDir root("promo");
    // No gifs folder is made here, so the server has to start and listen without one.
    std::filesystem::create_directories(root.path / "records");
    PromoServer server(root.path);
    ASSERT_GT(server.port(), 0) << server.firstLine();
    EXPECT_EQ(server.firstLine(), "listening on 127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(server.stop(), 0);
    // Afterwards the port refuses connections: a transport error, not an HTTP status.
    auto req = fetch("http://127.0.0.1:" + std::to_string(server.port()) + "/googleAd/IronGame/IronGame.php?gamename=tovi");
    EXPECT_FALSE(req->ok());
    // Status 0 means that no HTTP answer arrived, which tells a refused connection from a server
    // that answered with an error.
    EXPECT_EQ(req->status(), 0);
    EXPECT_FALSE(req->error().empty());
}

TEST(PromoServerProcess, UsageErrorsExitWith2) {
    TempDir root("promo");
    // Each row breaks one rule. Port 70000 is above 65535, the largest TCP port; an allowed origin
    // must be a scheme and host with an optional port, so a wildcard, a trailing path and a
    // missing scheme are all turned down.
    const std::vector<std::vector<std::string>> cases = {
        {},                                                   // --root missing
        {"--root", (root.path / "nope").string()},           // folder does not exist
        {"--root", root.path.string(), "--port", "70000"},
        {"--root", root.path.string(), "--bogus"},
        {"--root", root.path.string(), "--allow-origin", "*"},
        {"--root", root.path.string(), "--allow-origin", "http://127.0.0.1:8080/page"},
        {"--root", root.path.string(), "--allow-origin", "127.0.0.1:8080"},
    };
    for (const auto& extra : cases) {
        std::vector<std::string> args{SYLVARK_PROMO_SERVER};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so they are gathered after the last insert:
        // growing the vector later would leave them dangling. The null added next ends the list,
        // as posix_spawn requires.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's output goes to /dev/null to keep its messages out of the test log.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, SYLVARK_PROMO_SERVER, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The exit code has a meaning only after a normal exit, so a child killed by a signal
        // stops the test here.
        ASSERT_TRUE(WIFEXITED(status));
        // The row is named by its last argument; the empty row needs a label of its own because
        // back() on an empty vector is undefined.
        EXPECT_EQ(WEXITSTATUS(status), 2) << (extra.empty() ? std::string("(none)") : extra.back());
    }
}

// A game page on another origin reads the promotion only when the server was told its origin;
// the answer names that origin alone, never a wildcard, never with credentials.
TEST(PromoServerOrigins, OnlyListedPagesMayReadTheAnswers) {
    TempDir root("promo");
    nettest::writeFile(root.path / "records" / "tovi.json", kRecord);
    nettest::writeFile(root.path / "gifs" / "blob.gif", blob(1000));
    PromoServer server(root.path, {"--allow-origin", "http://127.0.0.1:8080", "--allow-origin", "https://games.example"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    // A null allowed means that the answer must carry no allowed origin.
    struct Case {
        const char* origin;  // nullptr: no Origin header (not a cross-origin page)
        const char* allowed;
    };
    // The refused rows are near misses: another port, http in place of https, and the literal null
    // that browsers send for pages without a usable origin.
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://games.example", "https://games.example"},
        {"http://127.0.0.1:8081", nullptr},
        {"http://games.example", nullptr},
        {"null", nullptr},
        {nullptr, nullptr},
    };
    httplib::Client client("127.0.0.1", server.port());
    // A record, an animation and a 404, so the header rules are held on error answers too.
    for (const char* path : {"/googleAd/IronGame/IronGame.php?gamename=tovi", "/googleAd/IronGame/blob.gif",
                             "/googleAd/IronGame/missing.gif"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path) + " from " + (c.origin ? c.origin : "(no origin)"));
            httplib::Headers headers;
            if (c.origin) headers.emplace("Origin", c.origin);
            auto res = client.Get(path, headers);
            ASSERT_TRUE(res);
            // httplib returns an empty string for an absent header, so the empty expectation
            // covers the refused origins.
            EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.allowed : "");
            EXPECT_FALSE(res->has_header("Access-Control-Allow-Credentials"));
            // Expected on refused and origin-less requests as well: the answer depends on Origin,
            // and a cache must not hand one page's answer to another.
            EXPECT_EQ(res->get_header_value("Vary"), "Origin");
        }
    }
}

// The sample folder the project ships: the record parses, names the fields the game reads,
// and every animation it lists is served, decodes, and matches its version tag.
TEST(PromoServerSample, ShippedRecordAndAnimationsWork) {
    const char* content = std::getenv("SYLVARK_CONTENT");
    ASSERT_NE(content, nullptr);
    PromoServer server(std::filesystem::path(content) / "promo");
    ASSERT_GT(server.port(), 0) << server.firstLine();

    auto rec = fetch(server.base() + "IronGame.php?gamename=tovi");
    ASSERT_TRUE(rec->ok()) << rec->error();
    const auto json = nlohmann::json::parse(rec->body());
    for (const char* key : {"Googleurl", "Moreurl", "SplashNum", "Splashgames", "Recomgames"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
    ASSERT_TRUE(json["Recomgames"].is_array());
    ASSERT_GE(json["Recomgames"].size(), 2u);
    for (const auto& entry : json["Recomgames"]) {
        const std::string img = entry.at("Img");
        auto gif = fetch(server.base() + img);
        ASSERT_TRUE(gif->ok()) << img << ": " << gif->error();
        // Hashes the bytes as received, so an animation replaced without updating its tag in the
        // record fails here.
        EXPECT_EQ(entry.at("Md5").get<std::string>(), md5Hex(gif->body())) << img;
        EXPECT_TRUE(eng::decodeGif(gif->body()).ok()) << img;
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        EXPECT_EQ(entry.at("Url").get<std::string>().rfind("https://", 0), 0u) << img;
    }
}

// ---- misbehaving clients ---------------------------------------------------------------

// A raw loopback connection, for requests no well-behaved client would send.
struct RawClient {
    // -1 means no connection; send and the destructor check for it.
    int fd = -1;
    explicit RawClient(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // After a failed connect the socket is closed at once and fd reset, so the destructor does
        // not close it a second time.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawClient() {
        if (fd >= 0) ::close(fd);
    }
    bool send(const std::string& bytes) {
        // MSG_NOSIGNAL turns writing to a closed connection into a failed send instead of a
        // SIGPIPE that would end the test program. A partial send counts as failure.
        return fd >= 0 && ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Everything until the server closes (or 10 s of silence).
    std::string readAll() {
        // The timeout applies to each recv, so a server that keeps trickling bytes can hold the
        // loop for longer than 10 s in total.
        timeval tv{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string out;
        char buf[4096];
        // recv gives 0 when the server closes and -1 on a timeout or error; both end the loop, and
        // what arrived before is kept.
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) out.append(buf, static_cast<size_t>(n));
        return out;
    }
};

TEST_F(PromoServerTest, ARequestBodyIsRefusedBeforeItIsRead) {
    RawClient c(server_->port());
    ASSERT_GE(c.fd, 0);
    // Announces 1 GiB but sends 4096 bytes of it, so an early answer has to rest on the headers. A
    // server waiting for the whole body would leave readAll to time out empty.
    ASSERT_TRUE(c.send("POST /googleAd/IronGame/blob.gif HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n"
                       "Connection: close\r\n\r\n" + std::string(4096, 'a')));
    const std::string reply = c.readAll();
    EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply.substr(0, 80);
}

TEST_F(PromoServerTest, NormalRequestsAreServedWhileSlowClientsHang) {
    // More half-sent requests than the server has workers, each stalled mid-header.
    std::vector<std::unique_ptr<RawClient>> slow;
    // The last header line has no line end, so none of these requests can be completed. The vector
    // keeps the 100 connections open until the test returns.
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<RawClient>(server_->port()));
        slow.back()->send("GET /googleAd/IronGame/blob.gif HTTP/1.1\r\nHost: x\r\nX-Slow: ");
    }
    eng::HttpOptions opts;
    opts.timeoutSeconds = 30;
    auto rec = fetch(server_->base() + "IronGame.php?gamename=tovi", opts);
    EXPECT_TRUE(rec->ok()) << rec->error();
    EXPECT_EQ(rec->body(), kRecord);
    auto gif = fetch(server_->base() + "blob.gif", opts);
    EXPECT_TRUE(gif->ok()) << gif->error();
    EXPECT_EQ(gif->body().size(), 300000u);
}

// Links inside the served folders are followed only while they stay inside them.
struct LinkCase {
    // Becomes part of the googletest name, so it must be unique among the cases and hold letters,
    // digits or underscores.
    const char* name;
    const char* link;    // under the served root
    const char* target;  // relative to the served root
    const char* url;     // after the base
    bool served;
};

class PromoServerLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(PromoServerLinks, AreServedOnlyInsideTheirFolder) {
    const LinkCase& c = GetParam();
    TempDir dir("promo-links");
    // The root sits one level down, so that outside.txt can lie beyond it and still be inside the
    // temporary folder.
    const std::filesystem::path root = dir.path / "served";
    nettest::writeFile(root / "gifs" / "real.gif", "GIF-INSIDE");
    nettest::writeFile(root / "records" / "real.json", R"({"Moreurl":""})");
    nettest::writeFile(dir.path / "outside.txt", "SECRET-OUTSIDE");
    nettest::writeFile(root / "secret.txt", "SECRET-ROOT");
    // Both paths are joined to the root: ../outside.txt becomes served/../outside.txt, the file
    // beside the root. The link's folder already exists thanks to the files written above.
    std::filesystem::create_symlink(root / c.target, root / c.link);
    PromoServer server(root);
    ASSERT_GT(server.port(), 0) << server.firstLine();
    auto got = fetch(server.base() + c.url);
    EXPECT_EQ(got->ok(), c.served) << got->error();
    EXPECT_EQ(got->body().find("SECRET"), std::string::npos);
}

// The two cases that point at secret.txt stay inside the root and are still refused: the boundary
// is gifs/ or records/ itself, not the root above them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromoServerLinks,
    testing::Values(LinkCase{"GifToGif", "gifs/alias.gif", "gifs/real.gif", "alias.gif", true},
                    LinkCase{"GifToTheRoot", "gifs/root.gif", "secret.txt", "root.gif", false},
                    LinkCase{"GifOutOfTheRoot", "gifs/out.gif", "../outside.txt", "out.gif", false},
                    LinkCase{"RecordToRecord", "records/alias.json", "records/real.json", "IronGame.php?gamename=alias", true},
                    LinkCase{"RecordToTheRoot", "records/leak.json", "secret.txt", "IronGame.php?gamename=leak", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
