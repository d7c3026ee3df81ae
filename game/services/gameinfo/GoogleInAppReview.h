#pragma once
// Starts the app store's in-app review when it first starts, and again on OpenReview.
#include "engine/core/Component.h"

class GoogleInAppReview : public eng::Component {
public:
    void start() override;
    void OpenReview();
};
