#include "engine/net/HttpTransport.h"

#include "engine/net/Http.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace eng {
namespace {

// The browser answers between frames; finished transfers wait here for the next poll, so
// completion handlers still run inside the frame loop, as on the desktop.
struct Transfer {
    HttpRequest* request = nullptr;  // null once abandoned
    emscripten_fetch_t* fetch = nullptr;
};

std::vector<Transfer*>& finishedTransfers() {
    static std::vector<Transfer*> list;
    return list;
}

void onFetchEnd(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t && t->request) finishedTransfers().push_back(t);
}

std::string contentTypeOf(emscripten_fetch_t* fetch) {
    const size_t len = emscripten_fetch_get_response_headers_length(fetch);
    if (len == 0) return {};
    std::string headers(len, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), len);
    std::string lower = headers;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t at = lower.find("content-type:");
    if (at == std::string::npos) return {};
    size_t begin = at + 13, end = headers.find_first_of("\r\n", begin);
    std::string value = headers.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    value.erase(0, value.find_first_not_of(' '));
    return value;
}

} // namespace

bool HttpTransport::start(HttpRequest& r) {
    // The page can only fetch what the browser lets it: no local files.
    if (r.url_.rfind("http://", 0) != 0 && r.url_.rfind("https://", 0) != 0) return false;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &onFetchEnd;
    attr.onerror = &onFetchEnd;
    if (r.opts_.timeoutSeconds > 0) attr.timeoutMSecs = static_cast<unsigned>(std::max(1.0, r.opts_.timeoutSeconds * 1000.0));
    auto* t = new Transfer{&r, nullptr};
    attr.userData = t;
    r.transfer_ = t;
    t->fetch = emscripten_fetch(&attr, r.url_.c_str());
    if (!t->fetch) {
        r.transfer_ = nullptr;
        delete t;
        return false;
    }
    return true;
}

void HttpTransport::stop(HttpRequest& r) {
    auto* t = static_cast<Transfer*>(r.transfer_);
    if (!t) return;
    t->request = nullptr;
    auto& list = finishedTransfers();
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
    emscripten_fetch_close(t->fetch);
    delete t;
    r.transfer_ = nullptr;
}

void HttpTransport::advance(const std::function<void(HttpRequest&)>& finished) {
    std::vector<Transfer*> batch;
    batch.swap(finishedTransfers());
    for (Transfer* t : batch) {
        HttpRequest& r = *t->request;
        emscripten_fetch_t* f = t->fetch;
        // A status of 0 is a transfer the browser refused or could not make (network, CORS,
        // time-out): it tells no more than that.
        r.status_ = f->status;
        if (f->status == 0) {
            r.error_ = std::string("could not fetch ") + r.url_ + (f->statusText[0] ? std::string(": ") + f->statusText : "");
        } else if (f->numBytes > r.opts_.maxBodyBytes) {
            failTooBig(r);
        } else {
            r.body_.assign(f->data, static_cast<size_t>(f->numBytes));
            r.contentType_ = contentTypeOf(f);
            if (f->status >= 400) r.error_ = "HTTP " + std::to_string(f->status);
        }
        stop(r);
        finished(r);
    }
}

} // namespace eng
