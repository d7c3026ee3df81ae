/*
 * Hands ALSA's library a process-wide error handler that formats each message and writes it to the
 * debug log, adding ALSA's error text when a code is given.
 */
#include "engine/audio/AudioBackendLog.h"

#include "engine/core/Log.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>

namespace eng {
namespace {

void toLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    // Longer messages are cut to 511 characters and stay terminated.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (err != 0) Log::debug("audio back-end: {} ({})", text, snd_strerror(err));
    else Log::debug("audio back-end: {}", text);
}

} // namespace

void routeAudioBackendMessagesToLog() { snd_lib_error_set_handler(&toLog); }

} // namespace eng
