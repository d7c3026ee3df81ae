/*
 * Launches the review coroutine as soon as the component starts.
 */
#include "game/services/GoogleInAppReview.h"

#include "game/services/InAppReview.h"

void GoogleInAppReview::start() { OpenReview(); }

void GoogleInAppReview::OpenReview() { startCoroutine(RunInAppReview()); }
