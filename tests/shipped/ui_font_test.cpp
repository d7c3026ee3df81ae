// The interface's font: found through fontconfig, and it has a glyph for every character the
// shipped interface draws (every label and 3D text of the home scene, its panels and the level
// panels, hidden ones included, before and after PLAY). A family that is not installed falls
// back to another font with a log line instead of drawing nothing.
#include "tests/shipped/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/FontLookup.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

#include <set>
#include <string>

namespace shipped {
namespace {

std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

class UiFont : public ShippedGame {
protected:
    // Every text the scene holds now, with the object that shows it.
    void collect(std::set<std::pair<std::string, std::string>>& out) {
        for (const auto& o : scene().objects()) {
            if (!o || o->destroyed()) continue;
            if (auto* t = o->getComponent<eng::ui::Text>()) out.insert({t->text, o->name()});
            if (auto* t = o->getComponent<eng::TextMesh>()) out.insert({t->text(), o->name()});
        }
    }
};

TEST_F(UiFont, IsTheFamilyAskedFor) {
    eng::FontChoice c = eng::findFont(eng::kUiFontFamily);
    ASSERT_FALSE(c.path.empty());
    EXPECT_EQ(c.family, eng::kUiFontFamily) << "fonts-dejavu-core is installed by the set-up script";
    EXPECT_FALSE(c.fallback);
    EXPECT_EQ(eng::Fonts::fontPath(), c.path);
}

TEST_F(UiFont, CoversEveryCharacterTheInterfaceDraws) {
    ASSERT_TRUE(eng::Fonts::available()) << eng::Fonts::fontPath();
    launch();
    std::set<std::pair<std::string, std::string>> texts;
    collect(texts);
    pressPlay();
    run(3.0);
    collect(texts);
    ASSERT_GT(texts.size(), 20u) << "the scene's texts were found";
    for (const auto& [text, owner] : texts) {
        const std::u32string missing = eng::Fonts::missingGlyphs(text);
        std::string names;
        for (char32_t c : missing) names += hex(c) + " ";
        EXPECT_TRUE(missing.empty()) << owner << " \"" << text << "\" needs " << names;
    }
}

TEST(FontLookup, AMissingFamilyFallsBackWithALogLine) {
    eng::Log::clearCaptured();
    eng::FontChoice c = eng::findFont("No Such Family Sylvark");
    EXPECT_FALSE(c.path.empty()) << "another font is used";
    EXPECT_TRUE(c.fallback);
    EXPECT_TRUE(eng::Log::contains("font No Such Family Sylvark is not installed; texts use " + c.family));
}

} // namespace
} // namespace shipped
