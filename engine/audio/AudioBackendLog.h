#pragma once
// The sound back-end (ALSA on the desktop) prints its own complaints straight to the terminal; a machine with
// no sound card is an expected condition, so those lines go to the game log at debug level
// (the game itself says in one line that sound is off).

namespace eng {

void routeAudioBackendMessagesToLog();

} // namespace eng
