#pragma once
// Input recordings. `--record FILE` writes every input the game receives with its frame
// number; `--replay FILE` feeds them back at the same frames, so a run with the same seed and
// data is reproduced exactly. The file is text, one line per input:
//
//     SYLVARK-REPLAY 1                 format name and version (first line)
//     seed 42                          header: the run's random seed
//     fps 60                           header: fixed frame rate of the run, 0 if it varied
//     screen 1280 720                  header: screen size when recording began
//     1 dt 0.016666668                 from frame 1 on, each frame lasts this long (seconds)
//     12 down 0 0 640 360              pointer down: pointer id (0 mouse, 1+ touch), button, x, y
//     13 move 0 0 655.5 371            pointer move (x, y in pixels, origin bottom-left, y up)
//     40 up 0 0 700 380                pointer up
//     41 key W down                    key down / up (a key name or an SDL scancode number)
//     60 stick 0.5 -0.25               gamepad left stick x, y (each -1..1, y up)
//     70 screen 1920 1080              the screen was resized
//     90 quit                          the window was closed
//     end 120                          last frame of the recording
//
// Frames count input steps from the start of the recording: the first frame after
// startRecording (or startReplay) is frame 1. Lines of one frame keep their arrival order.
// A `dt` line appears on frame 1 and whenever the frame time changes; numbers are written in
// the shortest form that reads back to the same float. Blank lines and lines starting with
// '#' are ignored. A file cut short (no `end` line) replays up to its last line.
#include "engine/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ReplayHeader {
    uint64_t seed = 0;
    float fps = 0.0f;        // 0: the frame time varied (see the dt lines)
    int screenWidth = 0;
    int screenHeight = 0;
};

struct ReplayLine {
    long long frame = 0;
    enum class Kind { Event, FrameTime } kind = Kind::Event;
    InputEvent event;
    float seconds = 0.0f;    // FrameTime
};

class Replay {
public:
    // The current run's (see eng::Runtime).
    static Replay& instance();
    Replay() = default;
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Starts writing from the next input step on. Returns an empty text on success, else the
    // reason (the file could not be created).
    std::string startRecording(const std::filesystem::path& path, const ReplayHeader& header);
    // Same, with the current random seed and screen size.
    std::string startRecording(const std::filesystem::path& path);
    // Writes the end line and closes the file.
    void stopRecording();
    bool isRecording() const { return out_.is_open(); }

    // Reads the whole file; from the next input step on its inputs replace live input.
    // Returns an empty text on success, else the reason with the line number.
    std::string startReplay(const std::filesystem::path& path);
    std::string startReplayFromText(const std::string& text);
    bool isReplaying() const { return replaying_; }
    // Every frame of the recording has been fed back.
    bool finished() const { return replaying_ && playFrame_ >= endFrame_; }
    const ReplayHeader& header() const { return header_; }
    long long endFrame() const { return endFrame_; }
    // The recorded frame time of the coming frame, when the recording has one; the app steps
    // the scene with it so a run recorded at a varying frame rate replays exactly.
    std::optional<float> nextFrameSeconds() const;
    // Input steps since recording or replay began.
    long long frame() const { return replaying_ ? playFrame_ : recFrame_; }

    // Ends recording (writing its end line) and replay.
    void stop();

    // --- used by the InputSystem ---------------------------------------------------------
    // Starts the next frame and appends the replayed inputs of it to `out`.
    void beginFrame(float frameSeconds, std::vector<InputEvent>& out);
    // Records what this frame received.
    void record(float frameSeconds, const std::vector<InputEvent>& events);

    // --- text form (tests, tools) --------------------------------------------------------
    static std::string formatEvent(long long frame, const InputEvent& e);
    // Parses one frame line; false with a reason for a malformed one.
    static bool parseLine(const std::string& line, ReplayLine& out, std::string& error);
    static const char* keyName(Key key);     // nullptr for keys without a name
    static Key keyFromName(const std::string& name);
    static const char* padName(PadButton b);
    static std::optional<PadButton> padFromName(const std::string& name);

private:
    void writeLine(const std::string& line);

    std::ofstream out_;
    std::filesystem::path outPath_;
    float lastRecordedDt_ = -1.0f;
    bool recordedThisFrame_ = false;

    bool replaying_ = false;
    std::vector<ReplayLine> lines_;
    size_t next_ = 0;
    long long endFrame_ = 0;
    bool warnedDt_ = false;
    float replayDt_ = 0.0f;
    long long playFrame_ = 0;
    long long recFrame_ = 0;
    ReplayHeader header_;
};

} // namespace eng
