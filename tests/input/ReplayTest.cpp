#include "engine/core/Random.h"
#include "tests/input/InputFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>

namespace eng::test {
namespace {

using PT = PointerEvent::Type;

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// --- the text form ------------------------------------------------------------------------

TEST(ReplayFormat, EveryInputReadsBackExactly) {
    const InputEvent events[] = {
        InputEvent::pointerEvent(PT::Down, 0, Vec2(0.1f, 719.0f), 0),
        InputEvent::pointerEvent(PT::Move, 3, Vec2(1e-7f, 12345.678f), 0),
        InputEvent::pointerEvent(PT::Up, 0, Vec2(-3.25f, 2.0f / 3.0f), 1),
        InputEvent::keyEvent(Key::W, true),
        InputEvent::keyEvent(Key::Num0, false),
        InputEvent::keyEvent(Key::F11, true),
        InputEvent::keyEvent(Key::LeftShift, true),
        InputEvent::keyEvent(static_cast<Key>(300), true),  // no name: written as a number
        InputEvent::stickEvent(Vec2(0.3f, -1.0f)),
        InputEvent::padEvent(eng::PadButton::Start, true),
        InputEvent::padEvent(eng::PadButton::DpadRight, false),
        InputEvent::screenEvent(1920, 1080),
        InputEvent::quitEvent(),
    };
    for (const InputEvent& e : events) {
        std::string line = Replay::formatEvent(42, e);
        ReplayLine back;
        std::string err;
        ASSERT_TRUE(Replay::parseLine(line, back, err)) << line << ": " << err;
        EXPECT_EQ(back.frame, 42);
        EXPECT_EQ(back.event.kind, e.kind) << line;
        EXPECT_EQ(back.event.pointer.type, e.pointer.type) << line;
        EXPECT_EQ(back.event.pointer.pointerId, e.pointer.pointerId) << line;
        EXPECT_EQ(back.event.pointer.button, e.pointer.button) << line;
        // Bitwise: a replay must see the very same floats.
        EXPECT_EQ(std::memcmp(&back.event.pointer.position, &e.pointer.position, sizeof(Vec2)), 0) << line;
        EXPECT_EQ(std::memcmp(&back.event.stick, &e.stick, sizeof(Vec2)), 0) << line;
        EXPECT_EQ(back.event.key, e.key) << line;
        EXPECT_EQ(back.event.pad, e.pad) << line;
        EXPECT_EQ(back.event.down, e.down) << line;
        EXPECT_EQ(back.event.width, e.width) << line;
        EXPECT_EQ(back.event.height, e.height) << line;
    }
    EXPECT_EQ(Replay::formatEvent(7, InputEvent::keyEvent(Key::W, true)), "7 key W down");
    EXPECT_EQ(Replay::formatEvent(8, InputEvent::padEvent(eng::PadButton::A, false)), "8 pad A up");
    EXPECT_EQ(Replay::formatEvent(9, InputEvent::pointerEvent(PT::Down, 1, Vec2(640, 360.5f))), "9 down 1 0 640 360.5");
}

TEST(ReplayFormat, BadFilesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty replay"},
        {"hello\n", "line 1: not a replay file"},
        {"SYLVARK-REPLAY 2\n", "unsupported replay version"},
        {"SYLVARK-REPLAY 1\nseed x\n", "line 2: bad seed"},
        {"SYLVARK-REPLAY 1\n0 quit\n", "line 2: bad frame number"},
        {"SYLVARK-REPLAY 1\n5 quit\n4 quit\n", "line 3: frame 4 comes after frame 5"},
        {"SYLVARK-REPLAY 1\n1 jump 3\n", "unknown input 'jump'"},
        {"SYLVARK-REPLAY 1\n1 key Banana down\n", "unknown key"},
        {"SYLVARK-REPLAY 1\n1 pad Z down\n", "unknown pad button"},
        {"SYLVARK-REPLAY 1\n1 pad A sideways\n", "pad button state"},
        {"SYLVARK-REPLAY 1\n1 down 0 0 nan 3\n", "bad pointer position"},
        {"SYLVARK-REPLAY 1\n1 down 0 0 3\n", "'down' takes 4 values"},
        {"SYLVARK-REPLAY 1\n1 stick 2 0\n", "bad stick value"},
        {"SYLVARK-REPLAY 1\n1 dt -1\n", "bad frame time"},
        {"SYLVARK-REPLAY 1\n1 dt 11\n", "bad frame time"},
        {"SYLVARK-REPLAY 1\nfps 0.000001\n", "line 2: bad fps"},
        {"SYLVARK-REPLAY 1\nfps 0.09\n", "bad fps"},
        {"SYLVARK-REPLAY 1\nfps -60\n", "bad fps"},
        {"SYLVARK-REPLAY 1\nfps inf\n", "bad fps"},
        {"SYLVARK-REPLAY 1\n1 screen 0 10\n", "bad screen size"},
        {"SYLVARK-REPLAY 1\n3 quit\nend 2\n", "bad end frame"},
        {"SYLVARK-REPLAY 1\nend 2\n3 quit\n", "text after the end line"},
    };
    for (const Case& c : cases) {
        std::string err = Replay::instance().startReplayFromText(c.text);
        EXPECT_NE(err.find(c.error), std::string::npos) << "text: " << c.text << "\ngot: " << err;
        EXPECT_FALSE(Replay::instance().isReplaying());
    }
    TempDir dir;
    EXPECT_NE(Replay::instance().startReplay(dir.path() / "missing.txt").find("cannot open"), std::string::npos);
    EXPECT_NE(Replay::instance().startRecording(dir.path() / "no" / "such" / "dir.txt").find("cannot create"),
              std::string::npos);
}

// --- record and replay --------------------------------------------------------------------

// Walks on joystick reports with a random stride, counts secondary clicks and key presses,
// and remembers the frame of every press: its end state depends on every input and its frame.
struct Walker : Component {
    Vec3 pos{0.0f};
    int clicks = 0;
    std::vector<long long> pressFrames;
    uint64_t draws = 0;
    void start() override {
        Joystick::find(scene())->onMove.add(*this, [this](Vec2 v) {
            // Each report uses up one random number, so a single extra or missing report shifts
            // every later stride and with it the end position.
            float stride = Random::range(0.05f, 0.15f);
            pos += Vec3(v.x, 0.0f, v.y) * stride;
            ++draws;
        });
    }
    void update() override {
        const Input& in = Input::instance();
        if (in.secondaryButtonDown()) ++clicks;
        if (in.keyPressed(Key::Space)) pressFrames.push_back(Time::frameCount());
    }
};

// End state of one run, filled by position in run(). expectSame compares all of it except
// replayFinished, which the test checks on the replayed run alone.
struct RunResult {
    Vec3 pos;
    int clicks;
    std::vector<long long> pressFrames;
    long long frames;
    long long reports;
    uint64_t nextRandom;
    glm::ivec2 screen;
    bool replayFinished;
};

// The frame time varies the way a window's does.
float frameTimeOf(int frame) { return frame % 7 == 0 ? 1.0f / 37.0f : (frame % 3 == 0 ? 1.0f / 144.0f : 1.0f / 60.0f); }

// Called just before the step of the same number, so a key injected at 61 belongs to frame 61. W
// and D are both held from 40 to 59.
void scriptedInput(int frame) {
    Input& in = Input::instance();
    if (frame == 5) in.injectKey(Key::W, true);
    if (frame == 40) in.injectKey(Key::D, true);
    if (frame == 60) in.injectKey(Key::W, false);
    if (frame == 61) in.injectKey(Key::Space, true);
    if (frame == 62) in.injectKey(Key::Space, false);
    if (frame == 80) in.injectKey(Key::D, false);
    if (frame == 90) in.injectPointer(PT::Down, 1, Vec2(400, 300));
    if (frame > 90 && frame < 150) in.injectPointer(PT::Move, 1, Vec2(400 + 1.3f * (frame - 90), 300 - 0.7f * (frame - 90)));
    if (frame == 150) in.injectPointer(PT::Up, 1, Vec2(480, 260));
    if (frame == 160) in.injectPointer(PT::Down, 0, Vec2(10, 10), 1);
    if (frame == 161) in.injectPointer(PT::Up, 0, Vec2(10, 10), 1);
    if (frame == 170) in.setScreenSize(1920, 1080);
    if (frame == 175) in.injectGamepadStick(Vec2(-0.9f, 0.4f));
    if (frame == 200) in.injectGamepadStick(Vec2(0.0f));
    if (frame == 210) in.injectKey(Key::Space, true);
    if (frame == 211) in.injectKey(Key::Space, false);
}

// Plays at most the given number of frames in a fresh world. begin runs after the seeding and
// before the walker exists: a recording started there can put the seed in its header, and a replay
// can reseed from its own header before the walker draws a stride.
RunResult run(int frames, uint64_t seed, bool live, bool useRecordedFrameTimes, const std::function<void()>& begin) {
    JoystickWorld w;
    Random::seed(seed);
    begin();
    Walker* walker = w.world.create("walker")->addComponent<Walker>();
    for (int f = 1; f <= frames; ++f) {
        if (live) scriptedInput(f);
        float dt = frameTimeOf(f);
        if (useRecordedFrameTimes)
            if (auto rec = Replay::instance().nextFrameSeconds()) dt = *rec;
        w.world.scene().step(dt);
        // Checked after the step, so the end frame itself is still played: a replay with "end 240"
        // stops after 240 steps although the limit is 290.
        if (Replay::instance().finished()) break;
    }
    // Random::next() takes the value that would come next, which shows whether two runs left the
    // generator in the same state.
    RunResult r{walker->pos, walker->clicks, walker->pressFrames, w.world.scene().time().frameCount,
                w.joystick->reportCount(), Random::next(), Input::instance().screenSize(),
                 Replay::instance().finished()};
    return r;
}

void expectSame(const RunResult& a, const RunResult& b) {
    EXPECT_EQ(std::memcmp(&a.pos, &b.pos, sizeof(Vec3)), 0) << a.pos.x << "," << a.pos.z << " vs " << b.pos.x << "," << b.pos.z;
    EXPECT_EQ(a.clicks, b.clicks);
    EXPECT_EQ(a.pressFrames, b.pressFrames);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.reports, b.reports);
    EXPECT_EQ(a.nextRandom, b.nextRandom);
    EXPECT_EQ(a.screen, b.screen);
}

TEST(Replay, ARecordedRunReplaysToTheIdenticalEndState) {
    TempDir dir;
    const auto file = dir.path() / "run.replay";
    const int frames = 240;

    // A failed ASSERT leaves only the lambda, not the test, so run() would still step through its
    // frames.
    RunResult recorded = run(frames, 77, /*live*/ true, false, [&] { ASSERT_EQ(Replay::instance().startRecording(file), ""); });
    Replay::instance().stopRecording();
    ASSERT_EQ(recorded.clicks, 1);
    ASSERT_EQ(recorded.pressFrames, (std::vector<long long>{61, 210}));
    ASSERT_GT(recorded.reports, 100);

    const std::string text = readFile(file);
    EXPECT_EQ(text.rfind("SYLVARK-REPLAY 1\nseed 77\nfps 0\nscreen 1280 720\n1 dt 0.016666668\n", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find("\n61 key Space down\n"), std::string::npos);
    EXPECT_NE(text.find("\n170 screen 1920 1080\n"), std::string::npos);
    EXPECT_NE(text.find("\nend 240\n"), std::string::npos);

    uint64_t seed = 0;
    // The seed argument 0 is replaced in begin by the one from the header, so the strides match
    // only if the file carries the seed. The 50 extra frames show that the end line, not the loop
    // limit, ends the replay.
    RunResult replayed = run(frames + 50, 0, /*live*/ false, true, [&] {
        ASSERT_EQ(Replay::instance().startReplay(file), "");
        seed = Replay::instance().header().seed;
        Random::seed(seed);
    });
    EXPECT_EQ(seed, 77u);
    EXPECT_TRUE(replayed.replayFinished);
    expectSame(recorded, replayed);
    EXPECT_FALSE(Log::contains("the run may differ"));

    // The comparison has teeth: one input a frame late gives another run.
    std::string shifted = text;
    auto at = shifted.find("\n61 key Space down\n");
    // 19 is the length of the searched text with both line breaks. The press moves to 62, the
    // frame that also holds its release, so pressFrames can no longer contain 61.
    shifted.replace(at, 19, "\n62 key Space down\n");
    RunResult late = run(frames + 50, 77, false, true, [&] { ASSERT_EQ(Replay::instance().startReplayFromText(shifted), ""); });
    EXPECT_NE(late.pressFrames, recorded.pressFrames);
}

TEST(Replay, LiveAndInjectedInputIsIgnoredWhileReplaying) {
    JoystickWorld w;
    ASSERT_EQ(Replay::instance().startReplayFromText("SYLVARK-REPLAY 1\nseed 1\nfps 60\n1 dt 0.016666668\n3 key D down\nend 10\n"),
              "");
    w.input().injectKey(Key::A, true);
    w.steps(2);
    EXPECT_FALSE(w.input().keyHeld(Key::A));
    EXPECT_TRUE(w.moves.empty());
    w.step();
    EXPECT_TRUE(w.input().keyPressed(Key::D)) << "applied at frame 3 exactly";
    ASSERT_EQ(w.moves.size(), 1u);
    EXPECT_EQ(w.moves[0], Vec2(1, 0));
    // Three frames are done. Six more reach 9, one short of the end line's 10, and the next step
    // finishes the replay.
    w.steps(6);
    EXPECT_FALSE(Replay::instance().finished());
    w.step();
    EXPECT_TRUE(Replay::instance().finished());
}

TEST(Replay, AFrameTimeThatDiffersFromTheRecordingIsReported) {
    JoystickWorld w(1.0f / 30.0f);
    ASSERT_EQ(Replay::instance().startReplayFromText("SYLVARK-REPLAY 1\nseed 1\nfps 60\n1 dt 0.016666668\n"), "");
    w.step();
    EXPECT_TRUE(Log::contains("the run may differ"));
}

TEST(Replay, ACutShortRecordingKeepsWhatItHad) {
    TempDir dir;
    const auto file = dir.path() / "cut.replay";
    JoystickWorld w;
    ASSERT_EQ(Replay::instance().startRecording(file), "");
    w.input().injectKey(Key::W, true);
    w.steps(3);
    // No stopRecording: the game died here. Every frame's lines are already on disk.
    std::string text = readFile(file);
    EXPECT_NE(text.find("\n1 key W down\n"), std::string::npos);
    EXPECT_EQ(text.find("end"), std::string::npos);
    ASSERT_EQ(Replay::instance().startReplayFromText(text), "");
    // Without an end line the replay ends at the last frame that has a line. W stayed down and
    // frames 2 and 3 added nothing, so the end is 1 although three frames were played.
    EXPECT_EQ(Replay::instance().endFrame(), 1);
}

} // namespace
} // namespace eng::test
