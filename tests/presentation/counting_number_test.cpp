/*
 * Checks numbers that count over time, first the curves alone and then a whole CountingNumber on a
 * text label. A curve is built from start, end and duration and gives the truncated offset from
 * the start at a given time; the label shows start plus offset. The label tests advance a world in
 * quarter-second frames and compare the text after each step or group of steps.
 */
#include "game/presentation/ChangeTypeBase.h"
#include "game/presentation/CountingNumber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Sylvark;

TEST(CountingCurves, OffsetsAtAGivenTime) {
    struct Case {
        ChangeType type;
        int from, to;
        float duration, time;
        // The distance from the start, not the number shown: from 100 to 0 over 2 s, 0.5 s gives a
        // quarter of -100, so -25. The Easein rows follow the square of the time share: 0.5 x 0.5
        // x 100 = 25.
        int offset;
    } cases[] = {
        {ChangeType::Linear, 0, 100, 1.0f, 0.5f, 50},
        {ChangeType::Easein, 0, 100, 1.0f, 0.5f, 25},
        {ChangeType::Easeout, 0, 100, 1.0f, 0.5f, 70},     // sin 45° x 100 = 70.7, truncated
        {ChangeType::Linear, 100, 0, 2.0f, 0.5f, -25},     // counting down, truncated toward zero
        {ChangeType::Easein, 100, 0, 1.0f, 0.3f, -9},      // -9.000001 stays -9
        {ChangeType::Easeout, 10, 13, 1.0f, 0.1f, 0},      // 0.469 truncates to 0
        {ChangeType::Linear, -50, 50, 4.0f, 1.0f, 25},
        {ChangeType::Easeout, 0, -200, 1.0f, 1.0f, -200},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ChangeTypeBase> curve;
        switch (c.type) {
        case ChangeType::Linear: curve = std::make_unique<LinearType>(c.from, c.to, c.duration); break;
        case ChangeType::Easein: curve = std::make_unique<EaseinType>(c.from, c.to, c.duration); break;
        case ChangeType::Easeout: curve = std::make_unique<EaseoutType>(c.from, c.to, c.duration); break;
        }
        EXPECT_EQ(curve->ChangeText(c.time), c.offset)
            << static_cast<int>(c.type) << ": " << c.from << "->" << c.to << " at " << c.time;
    }
}

TEST(CountingCurves, IsIntAcceptsAnOptionalSignAndDigitsOnly) {
    // The empty string and a lone sign pass as well, so passing does not mean there is a digit to
    // read; a label of "-" starts from 0 further down.
    for (const char* yes : {"0", "123", "+7", "-42", "", "-", "+"}) EXPECT_TRUE(CountingNumber::IsInt(yes)) << yes;
    for (const char* no : {"12a", " 1", "1.5", "--1", "1-", "x"}) EXPECT_FALSE(CountingNumber::IsInt(no)) << no;
}

class CountingTest : public ::testing::Test {
protected:
    void SetUp() override { eng::InputSystem::ensure(world.scene()); }
    CountingNumber* label(const std::string& text, ChangeType type = ChangeType::Linear) {
        eng::GameObject* g = world.create("Count");
        text_ = g->addComponent<eng::ui::Text>(text);
        auto* c = g->addComponent<CountingNumber>();
        c->changeType = type;
        // By the end of this step the component has taken its start number from the text, so
        // callers can check startNum or begin a count right away.
        world.step();
        return c;
    }
    const std::string& shown() const { return text_->text; }
    // The press gets a frame of its own; the release is only injected here and waits for the
    // caller's next step.
    void pressSecondary() {
        eng::Input::instance().injectPointer(eng::PointerEvent::Type::Down, 0, eng::Vec2(10, 10), 1);
        world.step();
        eng::Input::instance().injectPointer(eng::PointerEvent::Type::Up, 0, eng::Vec2(10, 10), 1);
    }
    eng::test::TestWorld world{0.25f};  // quarter seconds: exact sums
    // The newest label. Each label() call repoints it, so shown() no longer reads the earlier
    // ones.
    eng::ui::Text* text_ = nullptr;
};

TEST_F(CountingTest, ALinearCountShowsEachQuarterAndEndsOnTheTarget) {
    CountingNumber* c = label("0");
    c->ChangeTo(100, 1.0f);
    const char* expected[] = {"25", "50", "75", "100"};
    for (const char* e : expected) {
        world.step();
        EXPECT_EQ(shown(), e);
    }
    // Reaching the target ends the count: the target becomes the next start and the curve is
    // dropped.
    EXPECT_FALSE(c->isStartChange);
    EXPECT_EQ(c->startNum, 100);
    EXPECT_EQ(c->changeText, nullptr);
}

TEST_F(CountingTest, StartsFromTheLabelAndWritesOnlyChangedValues) {
    CountingNumber* c = label("40");
    EXPECT_EQ(c->startNum, 40);
    // A distance of 2 over 2 s makes the raw offset equal the elapsed seconds: 0.75 truncates to
    // 0, 1.75 to 1, and the eighth step reaches 2.
    c->ChangeTo(42, 2.0f);  // offsets 0, 0, 0, 1, 1, 1, 1 over the quarters
    // The check below counts log entries, so earlier ones must not be included. Four of the seven
    // frames have the value 41, yet one entry is expected.
    eng::Log::clearCaptured();
    world.step(7);
    EXPECT_EQ(shown(), "41");
    EXPECT_EQ(eng::Log::count("41"), 1) << "the same value on several frames is written once";
    world.step();
    EXPECT_EQ(shown(), "42");

    CountingNumber* bad = label("12a");
    EXPECT_EQ(bad->startNum, 0);
    CountingNumber* sign = label("-");
    EXPECT_EQ(sign->startNum, 0);
}

TEST_F(CountingTest, TheSecondaryButtonRecountsToTheLastTarget) {
    CountingNumber* c = label("0");
    c->ChangeTo(100, 1.0f);
    world.step(4);
    ASSERT_EQ(shown(), "100");
    pressSecondary();  // from the target to the target: the label keeps its number
    EXPECT_TRUE(c->isStartChange);
    // The frame of the press does not use up any of the 1 s: three quarters later the count is
    // still running, and the fourth ends it.
    world.step(3);
    EXPECT_EQ(shown(), "100");
    EXPECT_TRUE(c->isStartChange);
    world.step();
    EXPECT_FALSE(c->isStartChange);
}

TEST_F(CountingTest, TheSecondaryButtonBeforeAnyCountCountsToZeroAtOnce) {
    CountingNumber* c = label("37", ChangeType::Easeout);
    // No ChangeTo came first, so the count runs from 37 to 0 and is over after a single step,
    // whatever the curve.
    pressSecondary();
    EXPECT_TRUE(c->isStartChange);
    world.step();
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(c->startNum, 0);
    EXPECT_FALSE(c->isStartChange);
}

} // namespace
