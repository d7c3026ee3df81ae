/*
 * Checks message dispatch by name, and the user data fields that announce each assignment through
 * it. Listeners append a short text to one shared log, so comparing the log with an expected list
 * proves who ran, in what order and with which payload. The user data tests register their own
 * lambdas instead and collect name and value pairs locally. Tests that involve components build a
 * scene of their own and step it after a destroy before looking at the result.
 */
#include "game/core/MessageCenter.h"
#include "game/core/MessageName.h"
#include "game/core/UserData.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Sylvark;

namespace {

// Kept at file scope because the free function listener has no object to hold a log. The fixture
// empties it before each test.
std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    void On(const MessageData& d) { g_calls.push_back(name + ":" + std::to_string(d.valueInt)); }
    void Other(const MessageData& d) { g_calls.push_back(name + "/other"); }
};

void freeListener(const MessageData& d) { g_calls.push_back("free:" + std::to_string(d.valueInt)); }

class ListenerComponent : public eng::Component {
public:
    void On(const MessageData& d) { g_calls.push_back("component:" + std::to_string(d.valueInt)); }
};

class Messages : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    MessageCenter& mc = *MessageCenter::Instance();
};

} // namespace

TEST_F(Messages, ListenersRunInRegistrationOrderWithTheSamePayload) {
    Listener a{"a"}, b{"b"};
    mc.Register("m", {&a, &Listener::On});
    mc.Register("m", &freeListener);
    mc.Register("m", {&b, &Listener::On});
    mc.Register("other", {&a, &Listener::Other});
    mc.Send("m", MessageData(7));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:7", "free:7", "b:7"}));
}

// Registering a, b, a gives three entries, and one send logs a:1, b:1, a:1. After a single Remove
// of a, the order tells which entry went: a:2, b:2 means the trailing one, while b:2, a:2 would
// mean the first.
TEST_F(Messages, DuplicateRegistrationRunsTwiceAndRemoveTakesOneAtATime) {
    Listener a{"a"}, b{"b"};
    mc.Register("m", {&a, &Listener::On});
    mc.Register("m", {&b, &Listener::On});
    mc.Register("m", {&a, &Listener::On});
    mc.Send("m", MessageData(1));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    // The last occurrence goes; the first a keeps its place.
    mc.Remove("m", {&a, &Listener::On});
    g_calls.clear();
    mc.Send("m", MessageData(2));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(Messages, RemoveMatchesTargetAndMethodExactly) {
    Listener a{"a"}, b{"b"};
    mc.Register("m", {&a, &Listener::On});
    mc.Remove("m", {&b, &Listener::On});     // other target
    mc.Remove("m", {&a, &Listener::Other});  // other method
    mc.Remove("m", &freeListener);           // never registered
    mc.Remove("nobody", {&a, &Listener::On});
    mc.Send("m", MessageData(3));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:3"}));
    // Removing under an unknown name must not create an entry for it as a side effect.
    EXPECT_EQ(mc.dictionaryMessage.count("nobody"), 0u);
}

TEST_F(Messages, SendToUnknownOrEmptiedNameDoesNothing) {
    Listener a{"a"};
    mc.Send("never-registered", MessageData(1));
    mc.Register("m", {&a, &Listener::On});
    mc.Remove("m", {&a, &Listener::On});
    mc.Send("m", MessageData(1));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(mc.dictionaryMessage.count("m"), 1u) << "the name stays with an empty list";
    mc.Clear();
    EXPECT_TRUE(mc.dictionaryMessage.empty());
    mc.Send("m", MessageData(1));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Messages, ListenersChangingTheListDuringASendAffectOnlyLaterSends) {
    Listener late{"late"};
    int selfRemovals = 0;
    const int token = 0;
    // The listener registers another and removes itself while the send is running. The first send
    // must log nothing, since late joined too late for it; the second logs only late:6 and leaves
    // selfRemovals at 1.
    MessageCenter::Action self(&token, "self", [&](const MessageData&) {
        ++selfRemovals;
        mc.Register("m", {&late, &Listener::On});
        // The removing action has no callable, so the match rests on the token's address and the
        // name "self" alone.
        mc.Remove("m", MessageCenter::Action(&token, "self", nullptr));
    });
    mc.Register("m", self);
    mc.Send("m", MessageData(5));
    EXPECT_EQ(selfRemovals, 1);
    EXPECT_TRUE(g_calls.empty());
    mc.Send("m", MessageData(6));
    EXPECT_EQ(selfRemovals, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late:6"}));
}

TEST_F(Messages, ADestroyedComponentIsNotCalled) {
    eng::test::TestWorld world;
    auto* c = world.create("listener")->addComponent<ListenerComponent>();
    mc.Register("m", {c, &ListenerComponent::On});
    mc.Send("m", MessageData(1));
    // The component is never unregistered by hand. The second send comes after a full step, so
    // this covers a component already gone, not a send between destroy and step.
    world.scene().destroy(&c->gameObject());
    world.step();
    mc.Send("m", MessageData(2));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"component:1"}));
}

TEST(MessageDataTest, EachConstructorSetsOnlyItsField) {
    MessageData b(true), i(42), f(1.5f);
    EXPECT_TRUE(b.valueBool);
    EXPECT_EQ(b.valueInt, 0);
    EXPECT_EQ(b.valueFloat, 0.0f);
    EXPECT_FALSE(i.valueBool);
    EXPECT_EQ(i.valueInt, 42);
    EXPECT_EQ(i.valueFloat, 0.0f);
    EXPECT_FALSE(f.valueBool);
    EXPECT_EQ(f.valueInt, 0);
    EXPECT_EQ(f.valueFloat, 1.5f);
}

class UserDataTest : public Messages {};

TEST_F(UserDataTest, EverySetSendsItsMessageWithTheNewValueEvenWhenUnchanged) {
    eng::test::TestWorld world;
    auto* ud = world.create("UserData")->addComponent<UserData>();
    std::vector<std::string> got;
    const int t = 0;
    // The tree count is announced under TRUE_NUM_CHANGE, whose text is TrueNumChange; the expected
    // list below depends on that spelling.
    for (const char* name : {MessageName::GOLD_NUM_CHANGE, MessageName::TRUE_NUM_CHANGE, MessageName::LOGGHIN_LEVEL_CHANGE})
        mc.Register(name, MessageCenter::Action(&t, name, [&got, name](const MessageData& d) {
                        got.push_back(std::string(name) + "=" + std::to_string(d.valueInt));
                    }));

    ud->GoldNum = 0;  // same as before: still sent
    // A compound assignment sends once, with the result and not the difference: 0 + 100 arrives as
    // 100, and 18 - 1 below as 17.
    ud->GoldNum += 100;
    ud->TreeNum = 18;
    ud->TreeNum -= 1;
    ud->LoggingLevel = 3;
    EXPECT_EQ(got, (std::vector<std::string>{"GoldNumChange=0", "GoldNumChange=100", "TrueNumChange=18",
                                             "TrueNumChange=17", "LoggingLevelChange=3"}));
    EXPECT_EQ(ud->GoldNumCount, 100);
    EXPECT_EQ(static_cast<int>(ud->GoldNum), 100);
    EXPECT_EQ(ud->TreeNum(), 17);
    EXPECT_EQ(ud->LoggingLevelCount, 3);
}

TEST_F(UserDataTest, TheFirstInstanceToWakeStaysShared) {
    eng::test::TestWorld world;
    auto* first = world.create("a")->addComponent<UserData>();
    world.create("b")->addComponent<UserData>();
    EXPECT_EQ(UserData::_instance.get(), first);
    world.scene().destroy(&first->gameObject());
    world.step();
    // The shared handle must read as empty once its object is destroyed. The second instance,
    // still alive, does not take over; the next one to wake does.
    EXPECT_FALSE(UserData::_instance);
    auto* third = world.create("c")->addComponent<UserData>();
    EXPECT_EQ(UserData::_instance.get(), third);
}
