/*
 * Keeps the HTTP requests of the game in two lists: transfers in flight, and finished requests
 * whose callbacks still have to run. Http::get starts a transfer and Http::poll advances it; a
 * finished request moves to the second list, and its handlers run at the end of a poll. The lists
 * live in one shared object without locks, so all calls must come from the same thread.
 */
#include "engine/net/Http.h"

#include "engine/core/Log.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/OpenUrl.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace eng {

struct HttpDetail {
    std::vector<std::shared_ptr<HttpRequest>> active;   // transfers in flight
    std::vector<std::shared_ptr<HttpRequest>> toNotify; // finished, callbacks still to run
    bool polling = false;

    ~HttpDetail() {
        for (auto& r : active) HttpTransport::stop(*r);
        active.clear();
        toNotify.clear();
    }

    void queue(HttpRequest& r) {
        // The flag keeps a request in the list at most once, however many callbacks are added
        // between two polls.
        if (r.queued_) return;
        r.queued_ = true;
        toNotify.push_back(r.shared_from_this());
    }

    // Moves a finished request from the in-flight list to the notification list.
    void retire(HttpRequest& r) {
        // The list may hold the last reference to the request, so erasing it without this copy
        // could destroy `r` before it is queued.
        auto keep = r.shared_from_this();
        active.erase(std::remove(active.begin(), active.end(), keep), active.end());
        queue(r);
    }

    void notify() {
        std::vector<std::shared_ptr<HttpRequest>> batch;
        // Handlers may start, cancel or await requests, which appends to toNotify. Swapping keeps
        // this loop's vector untouched and leaves the new entries for the next poll.
        batch.swap(toNotify);
        for (auto& r : batch) {
            r->queued_ = false;
            if (!r->notified_) {
                r->notified_ = true;
                if (r->opts_.onComplete) run([&] { r->opts_.onComplete(*r); });
            }
            // Moved out first, because a callback may call onDone on the same request and grow
            // callbacks_ during the loop.
            auto callbacks = std::move(r->callbacks_);
            r->callbacks_.clear();
            for (auto& c : callbacks) run(c.fn);
        }
    }

    template <class F> static void run(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Log::error("HTTP completion handler threw: {}", e.what());
        } catch (...) {
            Log::error("HTTP completion handler threw");
        }
    }
};

namespace {

HttpDetail& detail() {
    static HttpDetail d;
    return d;
}

} // namespace

HttpRequest::HttpRequest(std::string url, HttpOptions opts) : url_(std::move(url)), opts_(std::move(opts)) {}

HttpRequest::~HttpRequest() { HttpTransport::stop(*this); }

HttpRequest::CallbackId HttpRequest::onDone(std::function<void()> fn) {
    const CallbackId id = nextId_++;
    callbacks_.push_back({id, std::move(fn)});
    // A finished request gets no further completion from the transport, so it must queue itself
    // again.
    if (done_) detail().queue(*this);
    return id;
}

void HttpRequest::removeOnDone(CallbackId id) {
    callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(), [id](const Pending& p) { return p.id == id; }),
                     callbacks_.end());
}

void HttpRequest::cancel() {
    if (done_) return;
    auto& d = detail();
    HttpTransport::stop(*this);
    body_.clear();
    error_ = "cancelled";
    done_ = true;
    d.retire(*this);
}

void HttpTransport::failTooBig(HttpRequest& r) {
    r.body_.clear();
    // clear() alone keeps the capacity; this asks for the memory back. With the default limit the
    // message reads "response body too big (limit 8388608 bytes)".
    r.body_.shrink_to_fit();
    r.error_ = "response body too big (limit " + std::to_string(r.opts_.maxBodyBytes) + " bytes)";
}

std::shared_ptr<HttpRequest> Http::get(std::string url, HttpOptions opts) {
    auto& d = detail();
    auto req = std::make_shared<HttpRequest>(std::move(url), std::move(opts));
    if (!HttpTransport::start(*req)) {
        // A failed start is reported like any other failure: the caller gets a finished request,
        // and its callbacks run at the next poll.
        req->error_ = "could not start an HTTP transfer";
        req->done_ = true;
        d.queue(*req);
        return req;
    }
    d.active.push_back(req);
    return req;
}

void Http::poll() {
    auto& d = detail();
    if (d.polling) return; // a completion handler polling again must not re-enter the transport
    struct Guard {
        bool& flag;
        // Resets the flag even when an exception leaves poll.
        ~Guard() { flag = false; }
    } guard{d.polling};
    d.polling = true;

    if (!d.active.empty()) {
        HttpTransport::advance([&](HttpRequest& r) {
            r.done_ = true;
            d.retire(r);
        });
    }
    reapUrlOpeners();
    d.notify();
}

std::size_t Http::pending() {
    auto& d = detail();
    return d.active.size() + d.toNotify.size();
}

void Http::cancelAll() {
    auto& d = detail();
    auto active = std::move(d.active);
    d.active.clear();
    for (auto& r : active) {
        HttpTransport::stop(*r);
        r->callbacks_.clear();
        r->error_ = "cancelled";
        r->done_ = true;
        // Marked as notified so that onComplete can't run later, even if a new onDone queues the
        // request again.
        r->notified_ = true;
    }
    for (auto& r : d.toNotify) {
        r->callbacks_.clear();
        r->queued_ = false;
        r->notified_ = true;
    }
    d.toNotify.clear();
}

bool Http::waitForTest(const std::shared_ptr<HttpRequest>& req, double maxSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    for (;;) {
        poll();
        // done() alone isn't enough, since callbacks may still be queued.
        if (req->done() && !req->queued_) return true;
        if (std::chrono::steady_clock::now() >= until) return req->done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace eng
