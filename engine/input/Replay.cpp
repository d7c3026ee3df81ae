/*
 * Records the input of each frame as lines of text and plays such a text back on the same frame
 * numbers. While recording, beginFrame advances the frame count, record writes that frame's
 * changes and stopRecording closes the file with an end line. For a replay the whole text is
 * parsed and checked first; beginFrame then hands out the lines due, and nextFrameSeconds tells
 * the coming frame's length in advance. formatEvent and parseLine are the two halves of one format
 * and must change together.
 */
#include "engine/input/Replay.h"

#include "engine/core/RunLocal.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace eng {
namespace {

// The first line that is neither blank nor a comment must hold this word and the version. The
// error text in startReplayFromText spells out both, so it has to follow any change.
constexpr const char* kMagic = "SYLVARK-REPLAY";
constexpr int kVersion = 1;

// Without a precision, to_chars writes the shortest text that reads back as exactly the same
// float, whatever the locale. The exact comparisons of frame times rely on this. It adds no
// terminator, so the string ends at r.ptr.
std::string num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The whole word must be a number, so "1.5x" fails. from_chars also accepts "inf" and "nan", which
// the last test refuses.
bool toFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// The longest frame a replay may ask for: beyond it the fixed steps of one frame would run
// for minutes.
constexpr float kMaxFrameSeconds = 10.0f;
// Zero is refused because replayDt_ uses it for "no frame time known"; NaN fails the comparisons
// too.
bool soundFrameTime(float seconds) { return seconds > 0.0f && seconds <= kMaxFrameSeconds; }

// A value too large for T fails instead of wrapping, and so does trailing text such as "12x".
template <class T> bool toInt(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// Splits at any run of white space; a blank line gives an empty list, which callers check before
// looking at the first word.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    std::string t;
    while (in >> t) w.push_back(t);
    return w;
}

struct NamedKey {
    const char* name;
    Key key;
};
// Read in both directions, by keyName and keyFromName. A key that is no letter, digit, function
// key or entry here is written as its number.
const NamedKey kKeyNames[] = {
    {"Return", Key::Return}, {"Escape", Key::Escape}, {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
    {"Space", Key::Space},   {"Right", Key::Right},   {"Left", Key::Left},           {"Down", Key::Down},
    {"Up", Key::Up},         {"LeftCtrl", Key::LeftCtrl}, {"LeftShift", Key::LeftShift}, {"LeftAlt", Key::LeftAlt},
    {"RightCtrl", Key::RightCtrl}, {"RightShift", Key::RightShift}, {"RightAlt", Key::RightAlt},
};

} // namespace

Replay& Replay::instance() { return RunLocal<Replay>::get(); }

Replay::~Replay() { stopRecording(); }

// Returns null for a key without a name. Each letter, digit and function key has its own static
// buffer, so the pointer stays valid and a call for another key does not overwrite it. The buffers
// start zeroed, which supplies the end of the one-character names.
const char* Replay::keyName(Key key) {
    static char letters[26][2];
    static char digits[10][2];
    static char fkeys[12][4];
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) {
        int i = k - static_cast<int>(Key::A);
        letters[i][0] = static_cast<char>('A' + i);
        return letters[i];
    }
    if (k >= static_cast<int>(Key::Num1) && k <= static_cast<int>(Key::Num0)) {
        int i = k - static_cast<int>(Key::Num1);
        // The digit keys run from 1 to 9 with 0 last, so offset 0 gives '1' and offset 9 gives
        // '0'.
        digits[i][0] = static_cast<char>(i == 9 ? '0' : '1' + i);
        return digits[i];
    }
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) {
        int i = k - static_cast<int>(Key::F1);
        std::snprintf(fkeys[i], sizeof fkeys[i], "F%d", i + 1);
        return fkeys[i];
    }
    for (auto& n : kKeyNames)
        if (n.key == key) return n.name;
    return nullptr;
}

// The inverse of keyName, with plain key codes as the last resort. A single digit names the digit
// key, so "5" is the 5 key while "57" is key code 57. "F13" matches nothing and ends as
// Key::Unknown, which parseLine refuses.
Key Replay::keyFromName(const std::string& name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '1' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num1) + (c - '1'));
        if (c == '0') return Key::Num0;
    }
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        if (toInt(name.substr(1), n) && n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    for (auto& n : kKeyNames)
        if (name == n.name) return n.key;
    int code = 0;
    if (toInt(name, code) && code > 0 && code < kKeyCount) return static_cast<Key>(code);
    return Key::Unknown;
}

namespace {
// Indexed by the value of PadButton, so the order must match that enum. These words are part of
// the file format: after a rename, recordings with the former word no longer load.
const char* const kPadNames[kPadButtonCount] = {"A",          "B",           "X",      "Y",        "Back",
                                                "Guide",      "Start",       "LStick", "RStick",   "LShoulder",
                                                "RShoulder",  "DpadUp",      "DpadDown", "DpadLeft", "DpadRight"};
} // namespace

const char* Replay::padName(PadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtonCount ? kPadNames[i] : "?";
}

std::optional<PadButton> Replay::padFromName(const std::string& name) {
    for (int i = 0; i < kPadButtonCount; ++i)
        if (name == kPadNames[i]) return static_cast<PadButton>(i);
    return std::nullopt;
}

// Gives lines such as "12 down 0 0 400.5 300" (frame, kind, pointer, button, x, y) or "12 key W
// down".
std::string Replay::formatEvent(long long frame, const InputEvent& e) {
    std::string s = std::to_string(frame) + " ";
    switch (e.kind) {
    case InputEvent::Kind::Pointer: {
        const PointerEvent& p = e.pointer;
        s += p.type == PointerEvent::Type::Down ? "down " : p.type == PointerEvent::Type::Move ? "move " : "up ";
        s += std::to_string(p.pointerId) + " " + std::to_string(p.button) + " " + num(p.position.x) + " " +
             num(p.position.y);
        break;
    }
    case InputEvent::Kind::Key: {
        const char* n = keyName(e.key);
        s += "key " + (n ? std::string(n) : std::to_string(static_cast<int>(e.key))) + (e.down ? " down" : " up");
        break;
    }
    case InputEvent::Kind::Pad:
        s += "pad " + std::string(padName(e.pad)) + (e.down ? " down" : " up");
        break;
    case InputEvent::Kind::Stick: s += "stick " + num(e.stick.x) + " " + num(e.stick.y); break;
    case InputEvent::Kind::Screen: s += "screen " + std::to_string(e.width) + " " + std::to_string(e.height); break;
    case InputEvent::Kind::Quit: s += "quit"; break;
    }
    return s;
}

// Reads one line that starts with a frame number. On false, error says why and out may be half
// filled, so the caller must not use it.
bool Replay::parseLine(const std::string& line, ReplayLine& out, std::string& error) {
    auto w = split(line);
    if (w.size() < 2) {
        error = "expected '<frame> <input> ...'";
        return false;
    }
    long long frame = 0;
    // Frames count from 1, since beginFrame raises the counter before anything is recorded or
    // played.
    if (!toInt(w[0], frame) || frame < 1) {
        error = "bad frame number '" + w[0] + "'";
        return false;
    }
    // The reset also puts kind back to its default, which the input branches leave as it is; only
    // "dt" sets another.
    out = ReplayLine{};
    out.frame = frame;
    const std::string& kind = w[1];
    // n counts all words of the line, including frame and kind: "down" wants 6 words and the
    // message speaks of 4 values.
    auto want = [&](size_t n) {
        if (w.size() == n) return true;
        error = "'" + kind + "' takes " + std::to_string(n - 2) + " values";
        return false;
    };
    if (kind == "dt") {
        if (!want(3)) return false;
        float dt = 0;
        if (!toFloat(w[2], dt) || !soundFrameTime(dt)) {
            error = "bad frame time '" + w[2] + "'";
            return false;
        }
        out.kind = ReplayLine::Kind::FrameTime;
        out.seconds = dt;
        return true;
    }
    if (kind == "down" || kind == "move" || kind == "up") {
        if (!want(6)) return false;
        int id = 0, button = 0;
        float x = 0, y = 0;
        // Wide enough for what InputSystem produces: pointer 0 for the mouse, 1..16 for touches,
        // and buttons 0..7.
        if (!toInt(w[2], id) || id < 0 || id > 255 || !toInt(w[3], button) || button < 0 || button > 7) {
            error = "bad pointer or button";
            return false;
        }
        if (!toFloat(w[4], x) || !toFloat(w[5], y)) {
            error = "bad pointer position";
            return false;
        }
        auto type = kind == "down" ? PointerEvent::Type::Down : kind == "move" ? PointerEvent::Type::Move : PointerEvent::Type::Up;
        out.event = InputEvent::pointerEvent(type, id, Vec2(x, y), button);
        return true;
    }
    if (kind == "key") {
        if (!want(4)) return false;
        Key k = keyFromName(w[2]);
        if (k == Key::Unknown) {
            error = "unknown key '" + w[2] + "'";
            return false;
        }
        if (w[3] != "down" && w[3] != "up") {
            error = "key state must be 'down' or 'up'";
            return false;
        }
        out.event = InputEvent::keyEvent(k, w[3] == "down");
        return true;
    }
    if (kind == "pad") {
        if (!want(4)) return false;
        auto b = padFromName(w[2]);
        if (!b) {
            error = "unknown pad button '" + w[2] + "'";
            return false;
        }
        if (w[3] != "down" && w[3] != "up") {
            error = "pad button state must be 'down' or 'up'";
            return false;
        }
        out.event = InputEvent::padEvent(*b, w[3] == "down");
        return true;
    }
    if (kind == "stick") {
        if (!want(4)) return false;
        float x = 0, y = 0;
        // Each axis is limited on its own, so (1, 1) passes although its length is about 1.41;
        // Joystick limits the length.
        if (!toFloat(w[2], x) || !toFloat(w[3], y) || std::fabs(x) > 1.0f || std::fabs(y) > 1.0f) {
            error = "bad stick value";
            return false;
        }
        out.event = InputEvent::stickEvent(Vec2(x, y));
        return true;
    }
    if (kind == "screen") {
        if (!want(4)) return false;
        int wdt = 0, hgt = 0;
        if (!toInt(w[2], wdt) || !toInt(w[3], hgt) || wdt < 1 || hgt < 1 || wdt > 32768 || hgt > 32768) {
            error = "bad screen size";
            return false;
        }
        out.event = InputEvent::screenEvent(wdt, hgt);
        return true;
    }
    if (kind == "quit") {
        if (!want(2)) return false;
        out.event = InputEvent::quitEvent();
        return true;
    }
    error = "unknown input '" + kind + "'";
    return false;
}

// --- recording ----------------------------------------------------------------------------

std::string Replay::startRecording(const std::filesystem::path& path) {
    // Seed and screen size are read at this moment, so both must already be set for the run. The
    // frame rate stays at the header's default.
    ReplayHeader h;
    h.seed = Random::currentSeed();
    h.screenWidth = Input::instance().screenWidth();
    h.screenHeight = Input::instance().screenHeight();
    return startRecording(path, h);
}

std::string Replay::startRecording(const std::filesystem::path& path, const ReplayHeader& header) {
    // Gives a recording still running its end line and frees the stream, since opening an already
    // open one fails. An empty return value means success.
    stopRecording();
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_.is_open()) return "cannot create the recording " + path.string();
    outPath_ = path;
    recFrame_ = 0;
    // No real frame time is negative, so the first recorded frame writes a "dt" line.
    lastRecordedDt_ = -1.0f;
    out_ << kMagic << ' ' << kVersion << '\n';
    out_ << "seed " << header.seed << '\n';
    out_ << "fps " << num(header.fps) << '\n';
    // An unknown size is left out, because the reader refuses sizes below 1.
    if (header.screenWidth > 0 && header.screenHeight > 0)
        out_ << "screen " << header.screenWidth << ' ' << header.screenHeight << '\n';
    out_.flush();
    Log::info("recording input to {}", path.string());
    return {};
}

// Does nothing when no file is open, so startRecording, stop and the destructor can all call it.
// The end line keeps the frame count even if the last frames had no input.
void Replay::stopRecording() {
    if (!out_.is_open()) return;
    out_ << "end " << recFrame_ << '\n';
    out_.close();
    // Checked after close(), as closing writes out what is still buffered and may itself fail.
    if (out_.fail()) Log::error("the recording {} could not be written completely", outPath_.string());
}

void Replay::writeLine(const std::string& line) {
    out_ << line << '\n';
    recordedThisFrame_ = true;
}

// Call it after beginFrame of the same frame, which sets recFrame_.
void Replay::record(float frameSeconds, const std::vector<InputEvent>& events) {
    if (!out_.is_open()) return;
    recordedThisFrame_ = false;
    // Written only on a change: a steady 1/60 s gives one line at the start and none after it. It
    // comes before the frame's events.
    if (frameSeconds != lastRecordedDt_) {
        writeLine(std::to_string(recFrame_) + " dt " + num(frameSeconds));
        lastRecordedDt_ = frameSeconds;
    }
    for (const InputEvent& e : events) writeLine(formatEvent(recFrame_, e));
    // A recording is how a crash gets reported, so what it has reaches the disk every frame.
    if (recordedThisFrame_) out_.flush();
}

// --- replay -------------------------------------------------------------------------------

std::string Replay::startReplay(const std::filesystem::path& path) {
    // Binary mode leaves any '\r' in place; the parser strips it.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open the replay " + path.string();
    // Hours of play are a few tens of megabytes; anything far bigger is not a recording.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // The limit is 256 MB, and shifting by 20 turns bytes into MB. If the size cannot be read, the
    // check is skipped. Returning here leaves a replay already running untouched.
    if (!ec && size > (256u << 20)) return path.string() + ": too big for a replay (" + std::to_string(size >> 20) + " MB)";
    std::ostringstream text;
    text << in.rdbuf();
    std::string err = startReplayFromText(text.str());
    if (!err.empty()) return path.string() + ": " + err;
    Log::info("replaying input from {} ({} frames)", path.string(), endFrame_);
    return {};
}

// Ends the former replay first, then parses into local lists that are taken over only when every
// line was good. After an error no replay is active; the returned text names the line.
std::string Replay::startReplayFromText(const std::string& text) {
    replaying_ = false;
    lines_.clear();
    next_ = 0;
    playFrame_ = 0;
    endFrame_ = 0;
    warnedDt_ = false;
    replayDt_ = 0.0f;
    header_ = ReplayHeader{};

    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool sawMagic = false, sawEnd = false;
    long long lastFrame = 0;
    std::vector<ReplayLine> lines;
    ReplayHeader header;
    auto fail = [&](const std::string& why) { return "line " + std::to_string(lineNo) + ": " + why; };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto w = split(line);
        // Blank lines and comments were already counted, so the line numbers in errors match the
        // file.
        if (w.empty() || w[0][0] == '#') continue;
        if (!sawMagic) {
            if (w.size() != 2 || w[0] != kMagic) return fail("not a replay file (expected 'SYLVARK-REPLAY 1')");
            int v = 0;
            if (!toInt(w[1], v) || v != kVersion) return fail("unsupported replay version '" + w[1] + "'");
            sawMagic = true;
            continue;
        }
        if (sawEnd) return fail("text after the end line");
        // Header lines carry no frame number. They are accepted anywhere before the end line, and
        // a repeated one replaces the earlier value.
        if (w[0] == "seed") {
            if (w.size() != 2 || !toInt(w[1], header.seed)) return fail("bad seed");
            continue;
        }
        // "fps 0.05" would mean frames of 20 s and is refused; 0.1 gives 10 s, just the limit.
        if (w[0] == "fps") {
            // 0: recorded without a fixed frame time; otherwise the frames it gives obey the
            // same limits as a "dt" line.
            if (w.size() != 2 || !toFloat(w[1], header.fps) || (header.fps != 0.0f && !soundFrameTime(1.0f / header.fps)))
                return fail("bad fps '" + w[1] + "' (0, or at least " + num(1.0f / kMaxFrameSeconds) + ")");
            continue;
        }
        // This form sets the starting size. A size change during the run has a frame number in
        // front, as in "12 screen 800 600", and goes to parseLine.
        if (w[0] == "screen" && w.size() == 3) {
            if (!toInt(w[1], header.screenWidth) || !toInt(w[2], header.screenHeight) || header.screenWidth < 1 ||
                header.screenHeight < 1 || header.screenWidth > 32768 || header.screenHeight > 32768)
                return fail("bad screen size");
            continue;
        }
        if (w[0] == "end") {
            long long f = 0;
            if (w.size() != 2 || !toInt(w[1], f) || f < lastFrame) return fail("bad end frame");
            endFrame_ = f;
            sawEnd = true;
            continue;
        }
        ReplayLine l;
        std::string why;
        if (!parseLine(line, l, why)) return fail(why);
        // beginFrame and nextFrameSeconds stop at the first line of a later frame, so lines must
        // be in order; several for one frame are fine.
        if (l.frame < lastFrame) return fail("frame " + std::to_string(l.frame) + " comes after frame " + std::to_string(lastFrame));
        lastFrame = l.frame;
        lines.push_back(l);
    }
    if (!sawMagic) return "empty replay file";
    // A recording cut off by a crash has no end line, so its last line's frame becomes the end.
    if (!sawEnd) endFrame_ = lastFrame;
    header_ = header;
    lines_ = std::move(lines);
    replaying_ = true;
    // The recorded screen applies from the first frame, before any input arrives.
    if (header_.screenWidth > 0) Input::instance().apply(InputEvent::screenEvent(header_.screenWidth, header_.screenHeight));
    return {};
}

// Looks ahead without moving next_, so it can be asked repeatedly before beginFrame. With "1 dt
// 0.016" and "5 dt 0.033", it answers 0.033 once frame 4 has been played and 0.016 before that.
std::optional<float> Replay::nextFrameSeconds() const {
    if (!replaying_) return std::nullopt;
    long long f = playFrame_ + 1;
    float dt = replayDt_;
    for (size_t i = next_; i < lines_.size() && lines_[i].frame <= f; ++i)
        if (lines_[i].kind == ReplayLine::Kind::FrameTime) dt = lines_[i].seconds;
    // Still zero when no "dt" line has come up yet.
    if (dt <= 0.0f) return std::nullopt;
    return dt;
}

// Call it once a frame. Recording and replaying count separately, so a replay can itself be
// recorded. After the last line replaying_ stays set until stop() or a new start.
void Replay::beginFrame(float frameSeconds, std::vector<InputEvent>& out) {
    if (out_.is_open()) ++recFrame_;
    if (!replaying_) return;
    ++playFrame_;
    // next_ only moves forward, so each line is played once, in file order. A frame time stays in
    // force until the next "dt" line.
    while (next_ < lines_.size() && lines_[next_].frame <= playFrame_) {
        const ReplayLine& l = lines_[next_++];
        if (l.kind == ReplayLine::Kind::FrameTime) replayDt_ = l.seconds;
        else out.push_back(l.event);
    }
    // Only warns, once per replay, and does not change the frame time. The exact comparison works
    // because the text gives back the very same float.
    if (replayDt_ > 0.0f && frameSeconds != replayDt_ && !warnedDt_) {
        Log::warn("replay: frame {} runs {} s but was recorded at {} s; the run may differ", playFrame_, frameSeconds,
                  replayDt_);
        warnedDt_ = true;
    }
}

void Replay::stop() {
    // Must come first: the end line needs recFrame_ before it is reset below.
    stopRecording();
    replaying_ = false;
    lines_.clear();
    next_ = 0;
    playFrame_ = 0;
    recFrame_ = 0;
    endFrame_ = 0;
}

} // namespace eng
