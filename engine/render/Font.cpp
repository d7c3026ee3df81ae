/*
 * Measures text and draws it into images with SDL_ttf, using one font file opened at many sizes.
 * Text is split into coloured runs, laid out into lines of glyphs with known advances, and then
 * either summed into a size or drawn run by run. Font handles, glyph advances and the file's bytes
 * live in one process-wide state, reached through state(), which first waits for any background
 * preparation. Open fonts read straight from the file's bytes, so they must be closed before those
 * bytes are released.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/Worker.h"
#include "engine/render/FontLookup.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace eng {

// --- rich text ------------------------------------------------------------------------------

namespace {

// Takes six or eight digits without the '#'. On failure out is left untouched, and the caller then
// shows the tag as plain text.
bool parseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::uint32_t v = 0;
    for (char ch : hex) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return false;
        v = v * 16u + static_cast<std::uint32_t>(d);
    }
    // Six digits get an opaque alpha appended, so both forms unpack alike: FF8000 becomes
    // FF8000FF, which gives 1, 0.502, 0, 1.
    if (hex.size() == 6) v = (v << 8) | 0xFFu;
    out = Color(static_cast<float>((v >> 24) & 0xFF) / 255.0f, static_cast<float>((v >> 16) & 0xFF) / 255.0f,
                static_cast<float>((v >> 8) & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f);
    return true;
}

// Matching is case-sensitive. These are the markup's own values: "green" here is half as bright as
// colors::green.
bool namedColor(std::string_view name, Color& out) {
    static const std::pair<std::string_view, Color> table[] = {
        {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},    {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (auto& [n, c] : table)
        if (n == name) {
            out = c;
            return true;
        }
    return false;
}

// Tags that are removed from the text but have no effect on it. A size must be whole digits:
// "size=20" is dropped, while "size=" and "size=1.5" stay visible.
bool isDroppedTag(std::string_view tag) {
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size") return true;
    if (tag.substr(0, 5) == "size=" && tag.size() > 5)
        return std::all_of(tag.begin() + 5, tag.end(), [](char c) { return c >= '0' && c <= '9'; });
    return false;
}

} // namespace

// Splits the text into runs of one colour, with a stack for nested colour tags. A tag that is not
// recognised, or a '<' that is never closed, stays in the output as ordinary characters.
std::vector<TextRun> parseRichText(std::string_view text, const Color& base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        // Neighbouring stretches of equal colour are joined, so a redundant colour tag does not
        // split a run and cost rasterize another surface.
        if (!runs.empty() && runs.back().color == stack.back()) runs.back().text += current;
        else runs.push_back({current, stack.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                Color c;
                bool handled = false;
                if (tag.substr(0, 6) == "color=") {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
                    // An empty value must not be indexed; it goes to namedColor, which finds no
                    // match.
                    bool ok = !value.empty() && value[0] == '#' ? parseHexColor(value.substr(1), c) : namedColor(value, c);
                    if (ok) {
                        // The text collected so far belongs to the old colour, so it has to be
                        // flushed before the stack changes; the closing tag does the same.
                        flush();
                        // The tag's alpha is scaled by the base alpha, not by that of the
                        // enclosing tag, so nesting does not fade text further. With a base alpha
                        // of 0.5, #FF000080 ends up near 0.25.
                        stack.push_back(c * Vec4(1.0f, 1.0f, 1.0f, base.w));
                        handled = true;
                    }
                } else if (tag == "/color" && stack.size() > 1) {
                    flush();
                    stack.pop_back();
                    handled = true;
                } else if (isDroppedTag(tag)) {
                    handled = true;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

// --- fonts ----------------------------------------------------------------------------------

namespace {

// The font file, mapped once for every size: read through a file handle, each glyph costs
// FreeType a few seeks and small reads, which makes the first frames' texts slow.
class FontFile {
public:
    ~FontFile() { release(); }
    bool load(const std::string& path) {
        // Loading replaces whatever was held, so no font opened from the old bytes may still be in
        // use.
        release();
#if defined(__unix__)
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // A file of length zero cannot be mapped; it falls through to SDL_LoadFile, as does a
        // failed mapping.
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data_ = p;
                size_ = static_cast<size_t>(st.st_size);
                mapped_ = true;
            }
        }
        ::close(fd);
        // The mapping outlives the closed descriptor.
        if (data_) return true;
#endif
        // Here the bytes are a heap copy owned by SDL. mapped_ stays false, which tells release()
        // to free them rather than unmap them.
        data_ = SDL_LoadFile(path.c_str(), &size_);
        return data_ != nullptr;
    }
    // Does nothing when no bytes are held, so it can be called repeatedly. Fonts made by open()
    // must be closed first.
    void release() {
        if (!data_) return;
#if defined(__unix__)
        if (mapped_) ::munmap(data_, size_);
        else SDL_free(data_);
#else
        SDL_free(data_);
#endif
        data_ = nullptr;
        size_ = 0;
        mapped_ = false;
    }
    // A font of one size read from the mapped bytes; they stay put while it is open.
    TTF_Font* open(int size) const {
        if (!data_) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(data_, static_cast<int>(size_));
        // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails.
        // The bytes underneath remain ours.
        return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    }
    bool loaded() const { return data_ != nullptr; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
};

struct FontState {
    std::string path;  // empty until chosen: through fontconfig unless set
    bool chosen = false;
    bool initTried = false;
    bool initOk = false;
    // Limits font errors to one log line until shutdown() resets it.
    bool warned = false;
    FontFile file;
    // A null value records a size that failed to open, so it is not tried again until shutdown()
    // clears the map.
    std::unordered_map<int, TTF_Font*> bySize;
    std::unordered_map<std::uint64_t, int> advances;  // (size << 32 | codepoint) -> pixels
    Worker preparing;  // the font chosen and mapped beside the start-up; last: joined first

    ~FontState() {
        for (auto& [size, f] : bySize)
            if (f) TTF_CloseFont(f);
        file.release();
        if (initOk) TTF_Quit();
    }
};

// The state without waiting for the worker. Other code should use state(), since the worker may be
// writing to these fields.
FontState& unsettled() {
    static FontState s;
    return s;
}

// The state once a start-up's preparation, if any, has finished with it.
FontState& state() {
    FontState& s = unsettled();
    s.preparing.join();
    return s;
}

// Returns the cached font for a size, opening it on first use, or null when text cannot be drawn.
// The cache keeps ownership, and the pointer is valid until shutdown() or setFontPath().
TTF_Font* fontOfSize(int size) {
    FontState& s = state();
    if (!s.initTried) {
        // A failed start of SDL_ttf is remembered, so it is tried and logged only once.
        s.initTried = true;
        s.initOk = TTF_WasInit() || TTF_Init() == 0;
        if (!s.initOk) Log::error("text rendering unavailable: {}", TTF_GetError());
    }
    if (!s.initOk) return nullptr;
    // Clamping comes before the lookup, so requests for 2 and 4 share one font.
    size = std::clamp(size, 4, 512);
    auto it = s.bySize.find(size);
    if (it != s.bySize.end()) return it->second;
    if (!s.chosen) {
        s.chosen = true;
        s.path = findFont(kUiFontFamily).path;
    }
    // The file may already be here from prepareInBackground(). If that load failed, this one tries
    // again and reports the error.
    if (!s.file.loaded() && !s.file.load(s.path)) {
        if (!s.warned) {
            s.warned = true;
            Log::error("cannot open font {}: {}", s.path, "cannot read the file");
        }
        s.bySize[size] = nullptr;
        return nullptr;
    }
    TTF_Font* f = s.file.open(size);
    if (!f && !s.warned) {
        s.warned = true;
        Log::error("cannot open font {}: {}", s.path, TTF_GetError());
    }
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // Stored even when null, which keeps a failing size from being reopened for each text drawn.
    s.bySize[size] = f;
    return f;
}

// Decodes one UTF-8 sequence at `i`, advancing it; invalid bytes decode as U+FFFD.
std::uint32_t nextCodepoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence, such
    // as a stray continuation byte.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text uses up one byte only, so decoding always moves
    // forward and never reads past the end.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c >> 6) != 2) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh
            // and a valid character there is not lost.
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits. For E2 82 AC the value goes from 2 to 130 to 8364,
        // which is U+20AC.
        cp = (cp << 6) | (c & 0x3Fu);
    }
    i += static_cast<size_t>(len);
    return cp;
}

bool isWide(std::uint32_t cp) { return cp >= 0x2E80; }  // CJK and beyond: a line may break around it

// One decoded character with its original bytes, so rasterize can join them again. run is an index
// into the runs passed to layout, so those must be kept alongside the lines.
struct Glyph {
    std::string utf8;
    std::uint32_t cp;
    size_t run;
    int advance;
};

struct Line {
    std::vector<Glyph> glyphs;
    int width = 0;
};

// The key does not name the font file, so the cache must be emptied when the font changes;
// shutdown() does that. A glyph without metrics is cached with advance 0.
int advanceOf(TTF_Font* font, int size, std::uint32_t cp) {
    auto key = (static_cast<std::uint64_t>(size) << 32) | cp;
    auto& cache = state().advances;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    cache[key] = adv;
    return adv;
}

// Splits at newlines, then wraps if maxWidth is positive. The result has at least one line, even
// for no glyphs, which the height formulas with lines.size() - 1 rely on. Width is the sum of
// advances, without kerning.
std::vector<Line> layout(TTF_Font* font, int size, const std::vector<TextRun>& runs, float maxWidth) {
    std::vector<Line> lines(1);
    for (size_t r = 0; r < runs.size(); ++r) {
        std::string_view t = runs[r].text;
        size_t i = 0;
        while (i < t.size()) {
            size_t start = i;
            std::uint32_t cp = nextCodepoint(t, i);
            if (cp == '\n') {
                lines.emplace_back();
                continue;
            }
            if (cp == '\r') continue;
            lines.back().glyphs.push_back({std::string(t.substr(start, i - start)), cp, r, advanceOf(font, size, cp)});
            lines.back().width += lines.back().glyphs.back().advance;
        }
    }
    if (maxWidth <= 0.0f) return lines;
    // Greedy wrapping: break after spaces or around wide characters; a word longer than the
    // width breaks where it must.
    std::vector<Line> out;
    for (Line& line : lines) {
        Line cur;
        size_t lastBreak = 0;  // glyph count in `cur` after the last break opportunity
        for (Glyph& g : line.glyphs) {
            // A space never causes a wrap: it may hang past the edge, and is trimmed if a later
            // glyph wraps there. A glyph wider than maxWidth still gets placed, because an empty
            // line is not broken.
            if (!cur.glyphs.empty() && static_cast<float>(cur.width + g.advance) > maxWidth && g.cp != ' ') {
                // With advances of 10 and maxWidth 50, "one two" overflows at 'w'. lastBreak is 4,
                // so "one " is cut off and trimmed to width 30, and 't' moves to the next line,
                // where 'w' joins it.
                size_t cut = lastBreak > 0 ? lastBreak : cur.glyphs.size();
                Line next;
                next.glyphs.assign(cur.glyphs.begin() + static_cast<long>(cut), cur.glyphs.end());
                cur.glyphs.resize(cut);
                while (!cur.glyphs.empty() && cur.glyphs.back().cp == ' ') cur.glyphs.pop_back();
                // Both widths are summed again, as glyphs were moved and spaces removed.
                cur.width = 0;
                for (auto& x : cur.glyphs) cur.width += x.advance;
                next.width = 0;
                for (auto& x : next.glyphs) next.width += x.advance;
                out.push_back(std::move(cur));
                cur = std::move(next);
                // The break position counted glyphs of the line just finished and means nothing
                // for the new one.
                lastBreak = 0;
            }
            // Allows a break before a wide glyph; the check after the push allows one behind it.
            if (isWide(g.cp) && !cur.glyphs.empty()) lastBreak = cur.glyphs.size();
            cur.glyphs.push_back(g);
            cur.width += g.advance;
            if (g.cp == ' ' || isWide(g.cp)) lastBreak = cur.glyphs.size();
        }
        out.push_back(std::move(cur));
    }
    return out;
}

} // namespace

// Finds and loads the font file on a worker so that the first text need not wait for all of it.
// Any later call to state() blocks until the worker is done.
void Fonts::prepareInBackground() {
    FontState& s = state();
    if (s.file.loaded()) return;
    // The worker uses the captured reference; calling state() in here would make it wait for
    // itself.
    s.preparing = Worker([&s] {
        if (!s.chosen) {
            s.chosen = true;
            s.path = findFont(kUiFontFamily).path;
        }
        s.file.load(s.path);  // a failure is told when the font is first wanted
    });
}

// Closes everything opened from the old font before switching. An empty path returns to the
// automatic choice, made at the next use.
void Fonts::setFontPath(std::string path) {
    shutdown();
    state().path = std::move(path);
    state().chosen = !state().path.empty();
}
const std::string& Fonts::fontPath() {
    FontState& s = state();
    if (!s.chosen) {
        s.chosen = true;
        s.path = findFont(kUiFontFamily).path;
    }
    return s.path;
}
// Opens size 16 to find out, so the first call may load the file; the result stays cached.
bool Fonts::available() { return fontOfSize(16) != nullptr; }

// Releases fonts and file but keeps the chosen path, so the next use opens the same font again.
void Fonts::shutdown() {
    FontState& s = state();
    for (auto& [size, f] : s.bySize)
        if (f) TTF_CloseFont(f);
    s.bySize.clear();  // TTF itself stays up: it costs nothing and reopening is cheap
    // Must come after the loop above, since the fonts read from these bytes.
    s.file.release();
    s.advances.clear();
    s.warned = false;
}

// Lists each missing character once, in order of first appearance. Without a usable font, every
// character except a newline counts as missing.
std::u32string Fonts::missingGlyphs(std::string_view text) {
    TTF_Font* font = fontOfSize(16);
    std::u32string missing;
    for (size_t i = 0; i < text.size();) {
        std::uint32_t cp = nextCodepoint(text, i);
        if (cp == '\n' || missing.find(static_cast<char32_t>(cp)) != std::u32string::npos) continue;
        if (!font || !TTF_GlyphIsProvided32(font, cp)) missing.push_back(static_cast<char32_t>(cp));
    }
    return missing;
}

// Uses the same layout and size formulas as rasterize, so a change here belongs there too.
// rasterize's image is 2 pixels wider because of its slack.
Vec2 Fonts::measure(std::string_view text, const TextStyle& style) {
    TTF_Font* font = fontOfSize(style.pixelSize);
    if (!font || text.empty()) return Vec2(0.0f);
    auto runs = style.richText ? parseRichText(text) : std::vector<TextRun>{{std::string(text), Color(1.0f)}};
    auto lines = layout(font, style.pixelSize, runs, style.maxWidth);
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    int skip = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing));
    // Each line but the last adds one skip, and the last its full height: three lines with skip 30
    // and font height 24 need 84 pixels.
    int h = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

Image Fonts::rasterize(std::string_view text, const TextStyle& style) {
    TTF_Font* font = fontOfSize(style.pixelSize);
    if (!font || text.empty()) return {};
    auto runs = style.richText ? parseRichText(text) : std::vector<TextRun>{{std::string(text), Color(1.0f)}};
    auto lines = layout(font, style.pixelSize, runs, style.maxWidth);
    int width = 0;
    for (auto& l : lines) width = std::max(width, l.width);
    int skip = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing));
    int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    // Text with no advance, such as a lone newline, gives an empty image, although measure still
    // reports a height for it.
    if (width <= 0 || height <= 0) return {};
    Image img(width + 2, height);  // a pixel of slack each side for glyph overhang
    int h = horizontalOf(style.alignment);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // For a text width of 100 and a line of 60, x starts at 1, 21 or 41 for left, centre or
        // right.
        int x = 1 + (h < 0 ? 0 : h == 0 ? (width - line.width) / 2 : width - line.width);
        int y = static_cast<int>(li) * skip;
        size_t g = 0;
        while (g < line.glyphs.size()) {
            // One surface per stretch of glyphs of the same run.
            size_t end = g;
            std::string chunk;
            int chunkAdvance = 0;
            while (end < line.glyphs.size() && line.glyphs[end].run == line.glyphs[g].run) {
                chunk += line.glyphs[end].utf8;
                chunkAdvance += line.glyphs[end].advance;
                ++end;
            }
            const Color& c = runs[line.glyphs[g].run].color;
            // Drawn in white because only the coverage in its alpha is used; the run's colour is
            // applied per pixel below.
            SDL_Surface* raw = TTF_RenderUTF8_Blended(font, chunk.c_str(), SDL_Color{255, 255, 255, 255});
            if (raw) {
                SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
                SDL_FreeSurface(raw);
                if (s) {
                    SDL_LockSurface(s);
                    for (int sy = 0; sy < s->h; ++sy) {
                        int dy = y + sy;
                        // Rows and columns outside the image are dropped, since a surface can be
                        // larger than the measured advances and line height.
                        if (dy < 0 || dy >= img.height) continue;
                        auto* src = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(sy) * static_cast<size_t>(s->pitch);
                        for (int sx = 0; sx < s->w; ++sx) {
                            int dx = x + sx;
                            if (dx < 0 || dx >= img.width) continue;
                            // Coverage times the run's alpha: 128 at alpha 0.5 is stored as 64.
                            float a = static_cast<float>(src[sx * 4 + 3]) / 255.0f * c.w;
                            if (a <= 0.0f) continue;
                            std::uint8_t* d = img.row(dy) + static_cast<size_t>(dx) * 4u;
                            // Glyphs of one line never overlap much; keep the stronger coverage.
                            auto na = static_cast<std::uint8_t>(std::lround(a * 255.0f));
                            // On equal alpha the later glyph wins.
                            if (na < d[3]) continue;
                            d[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.x, 0.0f, 1.0f) * 255.0f));
                            d[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.y, 0.0f, 1.0f) * 255.0f));
                            d[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.z, 0.0f, 1.0f) * 255.0f));
                            d[3] = na;
                        }
                    }
                    SDL_UnlockSurface(s);
                    SDL_FreeSurface(s);
                }
            }
            // Moves by the layout's advances, not the surface's width, so the next run starts
            // where it was measured, even if this one could not be drawn.
            x += chunkAdvance;
            g = end;
        }
    }
    return img;
}

} // namespace eng
