/*
 * Runs the store review in two steps, a request for a ticket and a launch with it, through
 * whichever ReviewManager the factory supplies. Each step returns a shared operation that
 * RunInAppReview waits on and then checks for an error. The desktop manager finishes both within
 * the call, but the routine does not rely on that.
 */
#include "game/services/gameinfo/InAppReview.h"

#include "game/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/net/OpenUrl.h"

namespace {
// A plain function pointer, so a factory cannot capture state. Changing it affects only managers
// created afterwards.
ReviewManager::Factory g_factory = nullptr;
}

std::string_view ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    }
    // Reached only by a value outside the enum.
    return "Unknown";
}

std::unique_ptr<ReviewManager> ReviewManager::Create() {
    if (g_factory) return g_factory();
    return std::make_unique<DesktopReviewManager>();
}

void ReviewManager::installFactory(Factory f) { g_factory = f; }

std::shared_ptr<ReviewOperation> DesktopReviewManager::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    // An empty page and one that cannot be opened get different errors, so the log tells a missing
    // setting from a bad one.
    const std::string& page = ServiceSettings::current().storePageUrl;
    if (page.empty()) op->error = ReviewErrorCode::PlayStoreNotFound;
    else if (!eng::isOpenableUrl(page)) op->error = ReviewErrorCode::ErrorRequestingFlow;
    else op->ticket = page;
    op->isDone = true;
    return op;
}

std::shared_ptr<ReviewOperation> DesktopReviewManager::LaunchReviewFlow(const std::string& ticket) {
    auto op = std::make_shared<ReviewOperation>();
    if (!eng::openUrl(ticket)) op->error = ReviewErrorCode::ErrorLaunchingFlow;
    op->isDone = true;
    return op;
}

eng::Routine RunInAppReview() {
    // The manager lives as long as the flow: the operations may report back to it.
    std::shared_ptr<ReviewManager> manager = ReviewManager::Create();
    auto request = manager->RequestReviewFlow();
    // Awaiters are named locals: g++ 12 mishandles temporaries with captures inside co_await.
    eng::WaitAwaiter requested = eng::until([request] { return request->isDone; });
    co_await requested;
    if (request->error != ReviewErrorCode::NoError) {
        eng::Log::warn("requestFlowOperation:{}", ReviewErrorName(request->error));
        // Ends here because a failed request leaves no ticket to launch with.
        co_return;
    }
    auto launch = manager->LaunchReviewFlow(request->ticket);
    eng::WaitAwaiter launched = eng::until([launch] { return launch->isDone; });
    co_await launched;
    if (launch->error != ReviewErrorCode::NoError) {
        eng::Log::warn("launchReviewFlow:{}", ReviewErrorName(launch->error));
        co_return;
    }
    eng::Log::info("open review over !");
}
