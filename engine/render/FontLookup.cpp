/*
 * Asks fontconfig for a regular, upright, scalable face of the family and copies the path and
 * family of its nearest match. Each call loads its own configuration and destroys it again before
 * the result is judged.
 */
#include "engine/render/FontLookup.h"

#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>

namespace eng {

namespace {

// The returned string belongs to the pattern, so it is copied here, before findFont destroys that
// pattern.
std::string stringOf(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    return FcPatternGetString(p, object, 0, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : "";
}

} // namespace

FontChoice findFont(const std::string& family) {
    FontChoice choice;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        Log::error("no font configuration: texts cannot be drawn");
        return choice;
    }
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(want, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(want, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: they apply the configuration's rules and
    // fill in properties left unset.
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    if (FcPattern* found = FcFontMatch(config, want, &result)) {
        choice.path = stringOf(found, FC_FILE);
        choice.family = stringOf(found, FC_FAMILY);
        FcPatternDestroy(found);
    }
    FcPatternDestroy(want);
    FcConfigDestroy(config);
    if (choice.path.empty()) {
        Log::error("no font found for {} nor any other: texts cannot be drawn", family);
        return choice;
    }
    // The match is the nearest font, not necessarily the one asked for; only comparing names
    // reveals a substitute.
    choice.fallback = choice.family != family;
    if (choice.fallback)
        Log::warn("font {} is not installed; texts use {} ({})", family, choice.family, choice.path);
    else
        Log::debug("UI font: {} ({})", choice.family, choice.path);
    return choice;
}

} // namespace eng
