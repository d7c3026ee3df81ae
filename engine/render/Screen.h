#pragma once
// The screen size game code sees: the window's drawable size, a replay's recorded size, or the
// headless default. One source of truth, kept by Input.
#include "engine/input/Input.h"

namespace eng {

class Screen {
public:
    static int width() { return Input::instance().screenWidth(); }
    static int height() { return Input::instance().screenHeight(); }
};

} // namespace eng
