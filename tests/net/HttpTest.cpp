/*
 * Checks how an HTTP request runs from start to finish: Http::get starts it, waitForTest or
 * repeated Http::poll calls bring it to its end and run its callbacks, and the test then reads ok,
 * error, status and body. The targets are files in temporary folders, loopback ports and a small
 * in-process server, so no outside network is needed. A failure is expected as a finished request
 * with an error text, not as an exception. Results are read after the wait has succeeded, except
 * where a test looks at the state before polling.
 */
#include "engine/net/Http.h"

#include "tests/net/NetTestUtil.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <random>
#include <thread>

namespace {

using eng::Http;
using eng::HttpOptions;
using nettest::TempDir;

std::string fileUrl(const std::filesystem::path& p) { return "file://" + p.string(); }

// The fixed seed gives the same bytes on every run, so a failure can be repeated. The bytes cover
// the whole range, including zero and line ends.
std::string binaryBlob(size_t size) {
    std::string s(size, '\0');
    std::mt19937 rng(7);
    for (auto& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

TEST(HttpFile, ReadsLocalCopiesByteForByte) {
    TempDir dir("http");
    // The length is given because the literal begins with a zero byte. Without it the string would
    // end there and the tail would be empty. The tail holds bytes that text-mode reading or C
    // string handling could change or cut.
    const std::string bytes = binaryBlob(70000) + std::string("\0\r\n\x1a", 4);
    nettest::writeFile(dir.path / "copy.gif", bytes);
    auto req = Http::get(fileUrl(dir.path / "copy.gif"));
    ASSERT_TRUE(Http::waitForTest(req));
    EXPECT_TRUE(req->ok()) << req->error();
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->body(), bytes);
    EXPECT_EQ(req->url(), fileUrl(dir.path / "copy.gif"));
}

TEST(HttpFile, MissingFileIsAnError) {
    TempDir dir("http");
    auto req = Http::get(fileUrl(dir.path / "nothing.gif"));
    ASSERT_TRUE(Http::waitForTest(req));
    EXPECT_FALSE(req->ok());
    EXPECT_FALSE(req->error().empty());
    EXPECT_TRUE(req->body().empty());
}

TEST(HttpFile, BodyOverTheLimitFails) {
    TempDir dir("http");
    nettest::writeFile(dir.path / "big.bin", binaryBlob(5000));
    // The limit is inclusive: 5000 bytes fail with a limit of 4999 and pass with 5000. Both
    // requests are started before either is waited for, so each has to keep its own limit.
    HttpOptions small;
    small.maxBodyBytes = 4999;
    auto tooBig = Http::get(fileUrl(dir.path / "big.bin"), small);
    HttpOptions exact;
    exact.maxBodyBytes = 5000;
    auto fits = Http::get(fileUrl(dir.path / "big.bin"), exact);
    ASSERT_TRUE(Http::waitForTest(tooBig));
    ASSERT_TRUE(Http::waitForTest(fits));
    EXPECT_FALSE(tooBig->ok());
    EXPECT_NE(tooBig->error().find("too big"), std::string::npos) << tooBig->error();
    EXPECT_NE(tooBig->error().find("4999"), std::string::npos) << tooBig->error();
    // A body over the limit is dropped whole, so a caller never sees a cut-off one.
    EXPECT_TRUE(tooBig->body().empty());
    EXPECT_TRUE(fits->ok()) << fits->error();
    EXPECT_EQ(fits->body().size(), 5000u);
}

TEST(HttpTransport, UnsupportedSchemesFail) {
    // Covers schemes that are not supported as well as text that is no URL. Each has to finish
    // with an error rather than hang the wait.
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url", ""}) {
        auto req = Http::get(url);
        ASSERT_TRUE(Http::waitForTest(req)) << url;
        EXPECT_FALSE(req->ok()) << url;
        EXPECT_FALSE(req->error().empty()) << url;
    }
}

TEST(HttpTransport, ConnectionRefusedIsATransportError) {
    auto req = Http::get("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/googleAd/IronGame/x.gif");
    ASSERT_TRUE(Http::waitForTest(req));
    EXPECT_FALSE(req->ok());
    // Status 0 means that no HTTP answer arrived, which tells this apart from an error sent by a
    // server.
    EXPECT_EQ(req->status(), 0);
    // Leaving out the first letter lets the text match with either a capital or a small c.
    EXPECT_NE(req->error().find("onnect"), std::string::npos) << req->error();
}

TEST(HttpTransport, SilentServerTimesOut) {
    // Accepts the connection (kernel backlog) but never answers.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays 0 from the zeroed struct, so bind picks a free one and getsockname below
    // reads it back.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    HttpOptions opts;
    opts.timeoutSeconds = 0.5;
    auto req = Http::get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", opts);
    // The wait allows 60 s against a request timeout of 0.5 s, so a request that ignores its
    // timeout shows up as a failed wait.
    ASSERT_TRUE(Http::waitForTest(req, 60));
    ::close(fd);
    EXPECT_FALSE(req->ok());
    EXPECT_NE(req->error().find("imeout"), std::string::npos) << req->error();
}

TEST(HttpCallbacks, RunFromPollOnceAndInOrder) {
    TempDir dir("http");
    nettest::writeFile(dir.path / "a.txt", "hello");
    std::vector<std::string> events;
    HttpOptions opts;
    // The handlers capture the local list by reference, so it has to outlive the request's
    // callbacks. The waits and polls below run them before the test returns.
    opts.onComplete = [&](const eng::HttpRequest& r) { events.push_back("complete:" + r.body()); };
    auto req = Http::get(fileUrl(dir.path / "a.txt"), opts);
    req->onDone([&] { events.push_back("first"); });
    // onDone returns a handle that removes just this callback. Its neighbours keep their order.
    const auto dropped = req->onDone([&] { events.push_back("dropped"); });
    req->onDone([&] { events.push_back("second"); });
    req->removeOnDone(dropped);
    EXPECT_TRUE(events.empty()) << "nothing runs before poll";
    ASSERT_TRUE(Http::waitForTest(req));
    // The handler from the options runs before those added with onDone, although all of them are
    // run by the same wait.
    EXPECT_EQ(events, (std::vector<std::string>{"complete:hello", "first", "second"}));

    // Registered after completion: not run inside onDone, but at the next poll, once.
    req->onDone([&] { events.push_back("late"); });
    EXPECT_EQ(events.size(), 3u);
    Http::poll();
    // The second poll would add another entry if a finished callback were run again.
    Http::poll();
    EXPECT_EQ(events, (std::vector<std::string>{"complete:hello", "first", "second", "late"}));
}

TEST(HttpCallbacks, RequestLivesOnWhenTheCallerLetsGo) {
    TempDir dir("http");
    nettest::writeFile(dir.path / "a.txt", "kept");
    std::string seen;
    std::shared_ptr<eng::HttpRequest> chained;
    HttpOptions opts;
    opts.onComplete = [&](const eng::HttpRequest& r) {
        seen = r.body();
        // Starting another request from a completion handler is allowed.
        chained = Http::get(fileUrl(dir.path / "a.txt"));
    };
    // The returned shared pointer is gone at the end of this statement, so only the client itself
    // can keep the request alive.
    std::weak_ptr<eng::HttpRequest> weak = Http::get(fileUrl(dir.path / "a.txt"), opts);
    // Polls by hand, since waitForTest would need a strong pointer and that would defeat the test.
    // The loop gives up after 5000 rounds of 2 ms, at least 10 s.
    for (int i = 0; i < 5000 && seen.empty(); ++i) {
        Http::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(seen, "kept");
    // Set only inside the handler, so this stops the test before a null pointer is used if the
    // handler never ran.
    ASSERT_TRUE(chained);
    ASSERT_TRUE(Http::waitForTest(chained));
    EXPECT_EQ(chained->body(), "kept");
    EXPECT_TRUE(weak.expired()) << "released once finished and notified";
}

TEST(HttpCallbacks, CancelFinishesWithAnError) {
    auto req = Http::get("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/");
    bool called = false;
    req->onDone([&] { called = true; });
    req->cancel();
    // Cancelling finishes the request at once, without a poll. The callback is checked only after
    // the wait.
    EXPECT_TRUE(req->done());
    EXPECT_FALSE(req->ok());
    // The port would refuse the connection anyway, so the exact text shows that the cancel decided
    // the result and not the network.
    EXPECT_EQ(req->error(), "cancelled");
    ASSERT_TRUE(Http::waitForTest(req));
    EXPECT_TRUE(called);
}

} // namespace

namespace {

// A small in-process server for answers the promotion server never gives: redirects and
// bodies without a length.
class OddServer : public testing::Test {
protected:
    // Runs once for the whole suite, so its tests share one server. The routes are set before the
    // thread starts serving.
    static void SetUpTestSuite() {
        server_ = new httplib::Server;
        server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_->Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_->Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_->Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            // A chunked answer carries no total length. The body is ten pieces of 1000 bytes,
            // 10000 in all, and done() marks its end.
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                const std::string piece(1000, 'x');
                for (int i = 0; i < 10; ++i) sink.write(piece.data(), piece.size());
                sink.done();
                return true;
            });
        });
        // Binding happens before the thread starts, so the port is known when the first test
        // builds a URL. listen_after_bind blocks until stop, hence the separate thread.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = new std::thread([] { server_->listen_after_bind(); });
    }
    static void TearDownTestSuite() {
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Reached only once the server is running, because a stop before that would have no effect
        // and the join would wait forever. The join comes before the deletes since the thread
        // still uses the server until then.
        server_->stop();
        thread_->join();
        delete thread_;
        delete server_;
    }
    // The path must start with a slash, because it follows the port directly.
    static std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Static because the suite setup and teardown are static and the state has to last across the
    // suite's tests.
    static httplib::Server* server_;
    static std::thread* thread_;
    static int port_;
};
httplib::Server* OddServer::server_ = nullptr;
std::thread* OddServer::thread_ = nullptr;
int OddServer::port_ = 0;

TEST_F(OddServer, RedirectsAreFollowedToHttpOnly) {
    auto ok = Http::get(url("/to-hello"));
    // The client does read file URLs when asked directly, so this failure has to come from a check
    // on the redirect target.
    auto toFile = Http::get(url("/to-file"));
    ASSERT_TRUE(Http::waitForTest(ok));
    ASSERT_TRUE(Http::waitForTest(toFile));
    EXPECT_TRUE(ok->ok()) << ok->error();
    EXPECT_EQ(ok->body(), "hello");
    EXPECT_FALSE(toFile->ok()) << "a server must not be able to send the game to a local file";
    EXPECT_FALSE(toFile->error().empty());
}

TEST_F(OddServer, BodyWithoutALengthIsStillLimited) {
    HttpOptions small;
    // The answer has 10000 bytes, so 9999 is one too few and 10000 just fits. With no length
    // announced, the excess can only be noticed by counting what arrives.
    small.maxBodyBytes = 9999;
    auto tooBig = Http::get(url("/chunked"), small);
    HttpOptions exact;
    exact.maxBodyBytes = 10000;
    auto fits = Http::get(url("/chunked"), exact);
    ASSERT_TRUE(Http::waitForTest(tooBig));
    ASSERT_TRUE(Http::waitForTest(fits));
    EXPECT_FALSE(tooBig->ok());
    EXPECT_NE(tooBig->error().find("too big"), std::string::npos) << tooBig->error();
    EXPECT_TRUE(tooBig->body().empty());
    EXPECT_TRUE(fits->ok()) << fits->error();
    EXPECT_EQ(fits->body(), std::string(10000, 'x'));
}

} // namespace
