/*
 * Runs the shared review flow as a coroutine of this component.
 */
#include "game/services/gameinfo/GoogleInAppReview.h"

#include "game/services/gameinfo/InAppReview.h"

void GoogleInAppReview::start() { OpenReview(); }

void GoogleInAppReview::OpenReview() { startCoroutine(RunInAppReview()); }
