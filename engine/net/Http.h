#pragma once
// HTTP GET for the game: requests run inside the platform's transfers (libcurl's multi
// interface on the desktop, the browser's fetch on the web) and advance only when the frame
// loop calls Http::poll(), which never blocks. Everything, completion callbacks
// included, happens on the main thread. Supports http://, https:// and file:// addresses;
// redirects are followed to http(s) only, so a server can never point the game at a local file.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class HttpRequest;

struct HttpOptions {
    // Whole transfer, connection included; 0 means no limit.
    double timeoutSeconds = 30.0;
    // A body above this size fails the request ("response body too big ...").
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;
    // Called once from Http::poll() when the request has finished (successfully or not).
    std::function<void(const HttpRequest&)> onComplete;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    const std::string& url() const { return url_; }
    bool done() const { return done_; }
    // Finished without a transport error, within the size limit, and (for HTTP) a status below 400.
    bool ok() const { return done_ && error_.empty(); }
    // HTTP status code; 0 before completion, for transport errors and for file:// addresses.
    long status() const { return status_; }
    // Response body bytes (binary safe). Kept for failed HTTP statuses too; cleared when too big.
    const std::string& body() const { return body_; }
    // The server's Content-Type header, empty when there was none (and for files).
    const std::string& contentType() const { return contentType_; }
    // Empty on success; otherwise the transport error, "HTTP <code>" or the size-limit message.
    const std::string& error() const { return error_; }

    // A routine awaiting a request: await_ready() is done(); await_suspend(h) registers
    // onDone([h] { h.resume(); }) and keeps the id; a routine torn down first calls removeOnDone.
    using CallbackId = std::size_t;
    // Runs `fn` once from Http::poll() after completion; registered after completion, it runs at
    // the next poll. Never runs inside this call, so an awaiter may register from await_suspend.
    CallbackId onDone(std::function<void()> fn);
    // Forgets a callback that has not run yet (an awaiting routine that was torn down).
    void removeOnDone(CallbackId id);
    // Stops the transfer; the request finishes with the error "cancelled" (callbacks still run).
    void cancel();

    HttpRequest(std::string url, HttpOptions opts); // use Http::get
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

private:
    friend class Http;
    friend struct HttpDetail;
    friend struct HttpTransport;
    friend struct HttpBodyWriter;

    std::string url_;
    HttpOptions opts_;
    bool done_ = false;
    bool notified_ = false; // onComplete has run
    bool queued_ = false;   // waiting in the notification list
    long status_ = 0;
    std::string body_;
    std::string error_;
    std::string contentType_;
    bool tooBig_ = false;
    void* transfer_ = nullptr; // the platform's transfer, owned by it while in flight
    struct Pending {
        CallbackId id;
        std::function<void()> fn;
    };
    std::vector<Pending> callbacks_;
    CallbackId nextId_ = 1;
};

class Http {
public:
    // Starts a GET. The returned request stays alive inside Http until it has finished and its
    // callbacks have run, even if the caller drops it.
    static std::shared_ptr<HttpRequest> get(std::string url, HttpOptions opts = {});
    // Advances every transfer without blocking and runs completion callbacks of finished ones.
    // Called once per frame by the engine loop. Also reaps finished URL-opener processes.
    static void poll();
    // Requests in flight or waiting for their callbacks.
    static std::size_t pending();
    // Cancels everything (shutdown); callbacks are dropped, not run.
    static void cancelAll();

    // Test helper only: polls with short sleeps until `req` is done (and its callbacks have run)
    // or `maxSeconds` have passed. Returns req->done(). Never call from game code.
    static bool waitForTest(const std::shared_ptr<HttpRequest>& req, double maxSeconds = 20.0);
};

} // namespace eng
