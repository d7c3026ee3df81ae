#include "engine/audio/AudioBackendLog.h"

namespace eng {

// The browser's audio has no back-end of its own writing to a terminal.
void routeAudioBackendMessagesToLog() {}

} // namespace eng
