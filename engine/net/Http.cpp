/*
 * Runs GET transfers on one curl multi handle and delivers their results from poll(). get() puts a
 * request in the active list; poll() advances curl, finish() turns a curl result into status, body
 * or error, retire() moves the request to toNotify, and notify() runs its callbacks. A request
 * that was cancelled or could not start joins the same notification list, so its handlers also
 * wait for poll(). The two lists hold shared pointers that keep a request alive after its caller
 * has dropped it. Nothing here is locked, so the calls belong on one thread.
 */
#include "engine/net/Http.h"

#include "engine/core/Log.h"
#include "engine/net/OpenUrl.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace eng {

struct HttpDetail {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> active;   // transfers in flight
    std::vector<std::shared_ptr<HttpRequest>> toNotify; // finished, callbacks still to run
    bool polling = false;

    HttpDetail() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~HttpDetail() {
        // Easy handles must leave the multi handle before it is cleaned up. With easy_ set to
        // null, a request that outlives this object has nothing left to free in its own
        // destructor.
        for (auto& r : active) detach(*r);
        active.clear();
        toNotify.clear();
        if (multi) curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    void detach(HttpRequest& r) {
        if (!r.easy_) return;
        auto* easy = static_cast<CURL*>(r.easy_);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        r.easy_ = nullptr;
    }

    void queue(HttpRequest& r) {
        // One entry per request is enough, since notify() runs all the callbacks it finds waiting
        // there.
        if (r.queued_) return;
        r.queued_ = true;
        toNotify.push_back(r.shared_from_this());
    }

    void finish(HttpRequest& r, CURLcode result) {
        auto* easy = static_cast<CURL*>(r.easy_);
        // tooBig_ is tested first because the abort in writeBody() arrives here as an ordinary
        // write error.
        if (r.tooBig_ || result == CURLE_FILESIZE_EXCEEDED) {
            r.body_.clear();
            r.body_.shrink_to_fit();
            r.error_ = "response body too big (limit " + std::to_string(r.opts_.maxBodyBytes) + " bytes)";
        } else if (result != CURLE_OK) {
            r.error_ = curl_easy_strerror(result);
            if (r.curlError_[0] != '\0') r.error_ += std::string(": ") + r.curlError_;
        } else {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            r.status_ = code;
            const char* type = nullptr;
            if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType_ = type;
            if (code >= 400) r.error_ = "HTTP " + std::to_string(code);
        }
        // A failed transfer may still have received a status line. It has to be read before
        // detach() frees the handle.
        if (result != CURLE_OK && r.status_ == 0) {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            r.status_ = code;
        }
        detach(r);
        r.done_ = true;
    }

    // Moves a finished request from the in-flight list to the notification list.
    void retire(HttpRequest& r) {
        // Erasing from active may drop the last reference, so keep holds the request until it has
        // been queued.
        auto keep = r.shared_from_this();
        active.erase(std::remove(active.begin(), active.end(), keep), active.end());
        queue(r);
    }

    void notify() {
        std::vector<std::shared_ptr<HttpRequest>> batch;
        // The swap leaves toNotify empty, so a request that a handler cancels or queues again
        // waits for the next poll instead of changing the vector being walked.
        batch.swap(toNotify);
        for (auto& r : batch) {
            // Cleared before the handlers run, so that onDone() called from one of them can queue
            // the request again.
            r->queued_ = false;
            if (!r->notified_) {
                r->notified_ = true;
                if (r->opts_.onComplete) run([&] { r->opts_.onComplete(*r); });
            }
            // Moved out first, because a handler that calls onDone() would otherwise grow the
            // vector being walked.
            auto callbacks = std::move(r->callbacks_);
            r->callbacks_.clear();
            for (auto& c : callbacks) run(c.fn);
        }
    }

    static size_t writeBody(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<HttpRequest*>(user);
        const size_t len = size * count;
        // Subtracting after the first test avoids an overflowing sum. With a limit of 10 and 8
        // bytes held, 3 more compare as 8 > 7 and abort, while 2 more compare as 8 > 8 and are
        // appended.
        if (len > r->opts_.maxBodyBytes || r->body_.size() > r->opts_.maxBodyBytes - len) {
            r->tooBig_ = true;
            return 0; // aborts the transfer with a write error
        }
        r->body_.append(data, len);
        return len;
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

HttpRequest::~HttpRequest() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

HttpRequest::CallbackId HttpRequest::onDone(std::function<void()> fn) {
    const CallbackId id = nextId_++;
    callbacks_.push_back({id, std::move(fn)});
    // A finished request may already have left the notification list, so it is queued again.
    // onComplete is not repeated, because notified_ stays set.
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
    d.detach(*this);
    body_.clear();
    error_ = "cancelled";
    done_ = true;
    d.retire(*this);
}

std::shared_ptr<HttpRequest> Http::get(std::string url, HttpOptions opts) {
    auto& d = detail();
    auto req = std::make_shared<HttpRequest>(std::move(url), std::move(opts));
    CURL* easy = d.multi ? curl_easy_init() : nullptr;
    if (!easy) {
        req->error_ = "could not start an HTTP transfer";
        req->done_ = true;
        // A failed start is reported through the queue as well, so handlers do not run inside
        // get().
        d.queue(*req);
        return req;
    }
    req->easy_ = easy;
    const auto& o = req->opts_;
    curl_easy_setopt(easy, CURLOPT_URL, req->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, req.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpDetail::writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req->curlError_);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Sylvark/1.9.3");
    // This lets curl refuse a size announced up front; writeBody() counts what actually arrives,
    // which covers bodies sent without a length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    if (o.timeoutSeconds > 0) {
        // curl reads 0 as no timeout, so 0.0004 seconds, which truncates to 0 ms, is raised to 1
        // ms.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(o.timeoutSeconds * 1000.0)));
    }
    if (curl_multi_add_handle(d.multi, easy) != CURLM_OK) {
        d.detach(*req);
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
    if (d.polling) return; // a completion handler polling again must not re-enter curl
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{d.polling};
    d.polling = true;

    if (!d.active.empty()) {
        int running = 0;
        curl_multi_perform(d.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(d.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            HttpRequest* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied first, since finish() removes the handle from curl and msg is invalid after
            // that.
            const CURLcode result = msg->data.result;
            if (!raw) continue;
            d.finish(*raw, result);
            d.retire(*raw);
        }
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
        d.detach(*r);
        r->callbacks_.clear();
        r->error_ = "cancelled";
        r->done_ = true;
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
        if (req->done() && !req->queued_) return true;
        if (std::chrono::steady_clock::now() >= until) return req->done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace eng
