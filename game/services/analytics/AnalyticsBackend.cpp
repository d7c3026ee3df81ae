/*
 * Holds the analytics backend and the clock that the services share, each in one file-level
 * variable that tests can replace. With no backend installed, the first use creates a JSON-lines
 * one and keeps it, so later calls reach the same object.
 */
#include "game/services/analytics/AnalyticsBackend.h"

#include "game/services/analytics/JsonLinesAnalytics.h"

#include "engine/core/Paths.h"

#include <chrono>

namespace {
std::shared_ptr<AnalyticsBackend> g_backend;
std::function<int64_t()> g_clock;
} // namespace

// The reference is to the object g_backend owns, so fetch it again after install or uninstall.
AnalyticsBackend& AnalyticsBackend::current() {
    if (!g_backend) g_backend = std::make_shared<JsonLinesAnalytics>(eng::Paths::dataDir() / "analytics.jsonl");
    return *g_backend;
}

// Installing null acts like uninstall: the next current() builds the default backend.
void AnalyticsBackend::install(std::shared_ptr<AnalyticsBackend> backend) { g_backend = std::move(backend); }
void AnalyticsBackend::uninstall() { g_backend.reset(); }

// duration_cast cuts off the fraction, so half a second is added first: 1000.4 gives 1000 and
// 1000.5 gives 1001. A clock set by a test is returned as it is, without rounding.
int64_t ServiceClock::unixSeconds() {
    if (g_clock) return g_clock();
    using namespace std::chrono;
    // Rounded to the nearest second.
    return duration_cast<seconds>(system_clock::now().time_since_epoch() + milliseconds(500)).count();
}

void ServiceClock::set(std::function<int64_t()> clock) { g_clock = std::move(clock); }
