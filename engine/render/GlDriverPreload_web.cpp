/*
 * Gives the browser build a startInBackground that returns at once.
 */
#include "engine/render/GlDriverPreload.h"

namespace eng {

void GlDriverPreload::startInBackground() {}

} // namespace eng
