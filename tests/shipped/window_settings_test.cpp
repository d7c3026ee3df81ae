// The window opens as it was left: the saved size and full-screen state, unless the command
// line says otherwise; a saved size out of range is ignored.
#include "tests/shipped/ShippedGame.h"

#include "app/WindowSettings.h"

#include "engine/prefs/Prefs.h"

namespace shipped {
namespace {

// The want fields are what windowSettings must return once the saved values and the command line
// have been weighed against each other.
struct Case {
    const char* name;
    int savedW, savedH, savedFull;  // 0: not saved
    bool windowGiven, fullscreenGiven;
    int wantW, wantH;
    bool wantFull;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A size given on the command line also drops the saved full-screen state: 1600 x 900 full screen
// becomes 800 x 600 in a window. The size is judged as a pair: with 20 x 900 saved, the height is
// usable, yet both values go back to 1280 x 720.
const Case kCases[] = {
    {"FirstLaunch", 0, 0, 0, false, false, 1280, 720, false},
    {"SavedSizeAndFullScreen", 1600, 900, 1, false, false, 1600, 900, true},
    {"CommandLineSizeWins", 1600, 900, 1, true, false, 800, 600, false},
    {"CommandLineFullScreen", 1600, 900, 0, false, true, 1600, 900, true},
    {"SavedSizeTooSmall", 20, 900, 0, false, false, 1280, 720, false},
    {"SavedSizeTooLarge", 1600, 99999, 0, false, false, 1280, 720, false},
};

class WindowSettingsRestore : public ShippedGame, public ::testing::WithParamInterface<Case> {};

TEST_P(WindowSettingsRestore, OpensAsItWasLeft) {
    const Case& c = GetParam();
    auto& prefs = eng::Prefs::instance();
    // A zero writes nothing, so the key stays as it was instead of holding 0.
    if (c.savedW) prefs.setInt(app::kWindowWidthKey, c.savedW);
    if (c.savedH) prefs.setInt(app::kWindowHeightKey, c.savedH);
    if (c.savedFull) prefs.setInt(app::kFullscreenKey, c.savedFull);
    app::Options o;
    if (c.windowGiven) {
        // The size must match the wanted 800 x 600 in the CommandLineSizeWins row, the one row
        // that sets windowGiven.
        o.windowWidth = 800;
        o.windowHeight = 600;
        o.windowGiven = true;
    }
    o.fullscreen = c.fullscreenGiven;
    const app::WindowSettings s = app::windowSettings(o);
    EXPECT_EQ(s.width, c.wantW);
    EXPECT_EQ(s.height, c.wantH);
    EXPECT_EQ(s.fullscreen, c.wantFull);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowSettingsRestore, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace shipped
