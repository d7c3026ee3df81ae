// The scene answers "every component of a type" and "every object with a tag" from lists it
// keeps per asked-for type and tag. These tests hold those answers to what a walk over every
// object would say, through the changes a game makes: components added, destroyed and freed,
// objects retagged, switched off and on, lists first asked for late.
#include "tests/support/TestWorld.h"

#include "engine/core/Handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

using namespace eng;

namespace {

int g_made = 0;

// Creation order is the order the answers must keep: each part knows its rank.
struct Part : Component {
    int rank = g_made++;
};
struct Wheel : Part {};
struct BigWheel : Wheel {};
struct Lamp : Component {};

// What a walk over every live object says.
template <class T> std::vector<int> walked(const Scene& scene) {
    std::vector<int> out;
    for (const auto& g : scene.objects()) {
        if (!g || !g->activeInHierarchy()) continue;
        for (const auto& c : g->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t->rank);
    }
    std::sort(out.begin(), out.end());
    return out;
}

template <class T> std::vector<int> listed(const Scene& scene) {
    std::vector<int> out;
    for (T* t : scene.findObjectsOfType<T>()) out.push_back(t->rank);
    return out;
}

std::vector<const GameObject*> walkedTag(const Scene& scene, std::string_view tag) {
    std::vector<const GameObject*> out;
    for (const auto& g : scene.objects())
        if (g && g->activeInHierarchy() && !g->destroyed() && g->tag() == tag) out.push_back(g.get());
    return out;
}

void expectSameTagAnswers(const Scene& scene, std::string_view tag, const char* when) {
    const std::vector<GameObject*> found = scene.findGameObjectsWithTag(tag);
    const std::vector<const GameObject*> all = walkedTag(scene, tag);
    EXPECT_EQ(std::vector<const GameObject*>(found.begin(), found.end()), all) << when << ", tag " << tag;
    EXPECT_EQ(scene.findWithTag(tag), all.empty() ? nullptr : all.front()) << when << ", tag " << tag;
}

template <class T> void expectSameAnswers(const Scene& scene, const char* when) {
    EXPECT_EQ(listed<T>(scene), walked<T>(scene)) << when;
    const T* first = scene.findObjectOfType<T>();
    const std::vector<int> all = walked<T>(scene);
    EXPECT_EQ(first ? first->rank : -1, all.empty() ? -1 : all.front()) << when;
}

void expectAllAnswers(const Scene& scene, const char* when) {
    expectSameAnswers<Part>(scene, when);
    expectSameAnswers<Wheel>(scene, when);
    expectSameAnswers<BigWheel>(scene, when);
    for (const char* tag : {"Enemy", "Player", "Untagged"}) expectSameTagAnswers(scene, tag, when);
}

// A seeded run of the changes a game makes; after each, the answers are checked. The lists
// for some types and tags exist from the start, those for BigWheel, "Player" and "Untagged" (the
// tag objects are made with) only from the middle on.
TEST(SceneLookupLists, AnswerAsAWalkOverEveryObjectWouldThroughChanges) {
    test::TestWorld world;
    Scene& scene = world.scene();
    std::mt19937 rng(7);
    std::vector<Handle<GameObject>> objects;
    for (int i = 0; i < 6; ++i) objects.emplace_back(world.create("o" + std::to_string(i), i > 2 ? &objects[0]->transform() : nullptr));
    expectSameAnswers<Part>(scene, "empty");
    expectSameAnswers<Wheel>(scene, "empty");
    expectSameTagAnswers(scene, "Enemy", "empty");
    for (int op = 0; op < 400; ++op) {
        std::vector<GameObject*> alive;
        for (const auto& h : objects)
            if (GameObject* g = h.get(); g && !g->destroyed()) alive.push_back(g);
        if (alive.size() < 3) {  // a destroyed parent takes its children along
            objects.emplace_back(world.create("fresh"));
            continue;
        }
        GameObject* g = alive[rng() % alive.size()];
        switch (rng() % 10) {
        case 0: g->addComponent<Part>(); break;
        case 1: g->addComponent<Wheel>(); break;
        case 2: g->addComponent<BigWheel>(); break;
        case 3: g->addComponent<Lamp>(); break;
        case 4:
            if (!g->components().empty()) scene.destroy(g->components()[rng() % g->components().size()].get());
            break;
        case 5: g->setActive(!g->activeSelf()); break;
        case 6:
            if (alive.size() > 3) scene.destroy(g);
            else objects.emplace_back(world.create("late"));
            break;
        case 7: objects.emplace_back(world.create("child", &g->transform())); break;
        case 8: g->setTag(rng() % 2 ? "Enemy" : "Player"); break;
        case 9: g->setTag("Untagged"); break;
        }
        if (op % 5 == 0) world.step();  // frees what was destroyed
        if (op >= 200) {
            expectSameAnswers<BigWheel>(scene, "after a change");
            expectSameTagAnswers(scene, "Player", "after a change");
            expectSameTagAnswers(scene, "Untagged", "after a change");
        }
        if (op % 3 == 0) {
            expectSameAnswers<Part>(scene, "after a change");
            expectSameAnswers<Wheel>(scene, "after a change");
            expectSameTagAnswers(scene, "Enemy", "after a change");
        }
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "at change " << op;
            return;
        }
    }
    expectAllAnswers(scene, "at the end");
}

TEST(SceneLookupLists, AWalkVisitsWhatItAddsAndSkipsWhatItSwitchesOff) {
    test::TestWorld world;
    Scene& scene = world.scene();
    GameObject* a = world.create("a");
    GameObject* b = world.create("b");
    a->addComponent<Wheel>();
    b->addComponent<Wheel>();
    std::vector<GameObject*> seen;
    int added = 0;
    scene.forEachObjectOfType<Wheel>([&](Wheel* w) {
        seen.push_back(&w->gameObject());
        if (&w->gameObject() == a) {
            b->setActive(false);
            if (added++ == 0) world.create("c")->addComponent<BigWheel>();
        }
    });
    ASSERT_EQ(seen.size(), 2u) << "b was switched off before its turn; c was added during the walk";
    EXPECT_EQ(seen[0], a);
    EXPECT_EQ(seen[1]->name(), "c");
}

} // namespace
