#pragma once
// A UI text label (SDL2_ttf, Latin and Chinese), laid out in the object's rectangle: wrapped to
// its width, aligned by `alignment`. Rich-text colour tags are understood (see Font.h).
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <iterator>
#include <memory>
#include <string>

namespace eng::ui {

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string t, int size = 28) : text(std::move(t)), fontSize(size) {}

    std::string text;
    int fontSize = 28;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;   // break lines at the rectangle's width; off lets them run over
    float lineSpacing = 1.0f;

    // Formats into the text's own room: a label re-written every frame allocates nothing once
    // it has held a text as long.
    template <class... A> void setText(fmt::format_string<A...> f, A&&... a) {
        fmt::basic_memory_buffer<char, 128> buf;
        fmt::format_to(std::back_inserter(buf), f, std::forward<A>(a)...);
        text.assign(buf.data(), buf.size());
    }

    // The picture of the text at `pixelSize` (re-made only when something changed).
    const std::shared_ptr<Texture>& texture(int pixelSize, float maxWidthPixels);

    void draw(const UiFrame& frame, ScreenPainter& painter) override;

private:
    std::shared_ptr<Texture> texture_;
    std::string cachedText_;
    int cachedPixels_ = -1;
    float cachedWidth_ = -1.0f;
    TextAnchor cachedAlignment_ = TextAnchor::MiddleCenter;
    bool cachedRich_ = true;
    float cachedSpacing_ = 1.0f;
};

} // namespace eng::ui
