/*
 * Drives every request through one shared libcurl multi handle. A started request gets an easy
 * handle that carries the request's address, both for the write callback and for finding the
 * request again on completion. The body arrives piecemeal while the multi handle is advanced; once
 * a transfer ends, its outcome is copied into the request, the handles are released and the
 * callback runs. Because libcurl holds that raw address, a request must neither move nor die
 * between start and stop.
 */
#include "engine/net/HttpTransport.h"

#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace eng {
namespace {

struct Transfer {
    CURL* easy = nullptr;
    char error[CURL_ERROR_SIZE] = {};
};

struct Multi {
    CURLM* multi = nullptr;
    Multi() {
        // The global init has to precede the first handle, and the destructor undoes the two in
        // reverse order.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~Multi() {
        if (multi) curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
};

Multi& multi() {
    static Multi m;
    return m;
}

} // namespace

// Appends to the body, failing the transfer once it would pass the request's limit.
struct HttpBodyWriter {
    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<HttpRequest*>(user);
        const size_t len = size * count;
        // Testing len first keeps the subtraction from wrapping below zero. With a limit of 100
        // and 90 bytes held, a chunk of 20 fails because 90 > 80.
        if (len > r->opts_.maxBodyBytes || r->body_.size() > r->opts_.maxBodyBytes - len) {
            // libcurl reports the abort as a plain write error, so this flag is what lets advance
            // name the size limit as the cause.
            r->tooBig_ = true;
            return 0; // aborts the transfer with a write error
        }
        r->body_.append(data, len);
        return len;
    }
};

bool HttpTransport::start(HttpRequest& r) {
    auto& m = multi();
    CURL* easy = m.multi ? curl_easy_init() : nullptr;
    if (!easy) return false;
    // On the heap because libcurl keeps a pointer to the error buffer, which must stay put until
    // the easy handle is cleaned up.
    auto t = std::make_unique<Transfer>();
    t->easy = easy;
    const auto& o = r.opts_;
    curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpBodyWriter::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Narrower than the list above: a caller may ask for a file address, but a redirect from a
    // server cannot lead to one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Sylvark/1.9.3");
    // Refuses early when the size is announced up front; HttpBodyWriter catches bodies whose size
    // is not known beforehand.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    if (o.timeoutSeconds > 0) {
        // 0.0004 seconds would truncate to 0 ms, which libcurl takes as no timeout, hence the
        // floor of 1.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(o.timeoutSeconds * 1000.0)));
    }
    if (curl_multi_add_handle(m.multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return false;
    }
    // Ownership passes to the request only once the multi handle has accepted the transfer; stop
    // deletes it.
    r.transfer_ = t.release();
    return true;
}

void HttpTransport::stop(HttpRequest& r) {
    if (!r.transfer_) return;
    auto& m = multi();
    auto* t = static_cast<Transfer*>(r.transfer_);
    // An easy handle must leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(m.multi, t->easy);
    curl_easy_cleanup(t->easy);
    delete t;
    r.transfer_ = nullptr;
}

void HttpTransport::advance(const std::function<void(HttpRequest&)>& finished) {
    auto& m = multi();
    int running = 0;
    curl_multi_perform(m.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpRequest* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        if (!raw) continue;
        HttpRequest& r = *raw;
        // Copied out now, since msg is no longer valid once stop removes the handle.
        const CURLcode result = msg->data.result;
        auto* t = static_cast<Transfer*>(r.transfer_);
        CURL* easy = t->easy;
        if (r.tooBig_ || result == CURLE_FILESIZE_EXCEEDED) {
            failTooBig(r);
        } else if (result != CURLE_OK) {
            r.error_ = curl_easy_strerror(result);
            if (t->error[0] != '\0') r.error_ += std::string(": ") + t->error;
        } else {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            r.status_ = code;
            const char* type = nullptr;
            if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType_ = type;
            // An error status is still a completed transfer, so the body and content type stay
            // available beside the error.
            if (code >= 400) r.error_ = "HTTP " + std::to_string(code);
        }
        // A transfer can break after the response headers came, so the status is kept for failures
        // too.
        if (result != CURLE_OK && r.status_ == 0) {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            r.status_ = code;
        }
        // Released before the callback, which therefore sees a request with no transfer; r is not
        // touched after the callback returns.
        stop(r);
        finished(r);
    }
}

} // namespace eng
