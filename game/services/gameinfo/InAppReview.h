#pragma once
// The app store's in-app review flow behind a small interface: request a review ticket, then
// launch the review with it; each step finishes later with an error code. The desktop's
// review opens the store page of the deployment settings in the browser; with no store page
// set, requesting the ticket fails with PlayStoreNotFound.
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <string_view>

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };
std::string_view ReviewErrorName(ReviewErrorCode code);

// One step of the flow; the awaiting routine checks `isDone` once per frame.
struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::string ticket;  // the review info, after a successful request
};

class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::string& ticket) = 0;

    // A new manager of the installed review service (the desktop one unless a test installed
    // its own factory).
    static std::unique_ptr<ReviewManager> Create();
    using Factory = std::unique_ptr<ReviewManager> (*)();
    static void installFactory(Factory f);  // null restores the desktop review
};

// The desktop review: the ticket is the store page address; launching opens it.
class DesktopReviewManager : public ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::string& ticket) override;
};

// The whole flow with its log lines, as a routine of the component that starts it.
eng::Routine RunInAppReview();
