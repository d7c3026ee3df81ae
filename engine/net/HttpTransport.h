#pragma once
// The platform side of Http: starts, stops and advances transfers. libcurl on the desktop
// (HttpTransport.cpp), the browser's fetch on the web (HttpTransport_web.cpp). Main thread.
#include <functional>

namespace eng {

class HttpRequest;

struct HttpTransport {
    // Begins the transfer of R; false when it cannot start.
    static bool start(HttpRequest& r);
    // Abandons R's transfer, if any, without finishing R.
    static void stop(HttpRequest& r);
    // Moves every transfer on without blocking; FINISHED gets each request that ended, its
    // status, body, type and error filled in and its transfer released.
    static void advance(const std::function<void(HttpRequest&)>& finished);
    // The size-limit message of a request whose body grew past its limit.
    static void failTooBig(HttpRequest& r);
};

} // namespace eng
