#pragma once
// A logging yard on its own: the yard (solid box, label, 40 slots, saw), the interface manager
// with the yard panel, the mini home's hero and counters, and a wall clock the test sets.
#include "tests/home/MiniHome.h"
#include "tests/home/Touch.h"

#include "game/core/DateTimeText.h"
#include "game/flow/UIManger.h"
#include "game/wood/LoggingField.h"
#include "game/wood/LoggingFieldPanel.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"

#include <optional>

namespace hometest {

class YardTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Sylvark::LoggingField::WallClock = [this] { return clock; };
        Sylvark::PlayeData::SetFirstLanding(1);  // no first-launch gold
    }
    void setGold(int gold) {
        Sylvark::PlayeData::SetGold(gold);
        home->user->GoldNum = gold;
    }

    // Builds the scene; the yard starts (and reads the saved time) on the next frame.
    Sylvark::LoggingField* makeYard(int type = 0, float fillSeconds = 300.0f) {
        eng::Scene& s = scene();
        home.emplace(s);
        eng::Scene::BuildScope build(s);
        ui = home->ui;
        eng::GameObject* p = s.createObject("LoggingFieldTips", &ui->transform());
        panel = p->addComponent<Sylvark::LoggingFieldPanel>();
        upBut = s.createObject("UpBut", &p->transform())->addComponent<eng::ui::Button>();
        panel->UpBut = upBut;
        p->setActive(false);
        ui->LoggingFieldTips = p;

        eng::GameObject* g = s.createObject("Yard");
        g->addComponent<eng::BoxCollider>(eng::Vec3(4.0f, 2.0f, 4.0f), eng::Vec3(0, 1.0f, 0));
        yard = g->addComponent<Sylvark::LoggingField>();
        yard->Type = type;
        yard->duration = fillSeconds;
        eng::GameObject* label = s.createObject("leveltxt", &g->transform());
        auto* t = label->addComponent<eng::TextMesh>();
        t->setText("0");
        yard->leveltxt = t;
        for (int i = 0; i < Sylvark::LoggingField::kSlots; ++i)
            yard->TreeObj.push_back(s.createObject("slot", &g->transform()));
        yard->ParTree = &s.createObject("ParTree", &g->transform())->transform();
        return yard;
    }
    std::string label() const { return yard->leveltxt->text(); }
    int stock() const { return yard->CurrIndex > 0 ? yard->CurrIndex : yard->currTime; }
    // The hero walks into the yard, then away again.
    void walkIn() {
        pressInto(*home, eng::Vec3(0, 0, -2.8f), eng::Vec3(0, 0, 0.1f), [this](int n) { step(n); });
        home->moveHero(eng::Vec3(0, 0, -30));
        step(2);
    }
    void setSavedTime(const Sylvark::LocalDateTime& t) { Sylvark::PlayeData::SetTimeNowData(Sylvark::DateTimeText::Format(t)); }
    static Sylvark::LocalDateTime secondsBefore(Sylvark::LocalDateTime t, int seconds) {
        // Within one day is enough for these tests.
        int total = t.hour * 3600 + t.minute * 60 + t.second - seconds;
        while (total < 0) {
            total += 86400;
            t.day -= 1;
        }
        t.hour = total / 3600;
        t.minute = total / 60 % 60;
        t.second = total % 60;
        return t;
    }

    Sylvark::LocalDateTime clock{2026, 12, 24, 12, 0, 0};
    std::optional<MiniHome> home;
    Sylvark::UIManger* ui = nullptr;
    Sylvark::LoggingFieldPanel* panel = nullptr;
    eng::ui::Button* upBut = nullptr;
    Sylvark::LoggingField* yard = nullptr;
};

} // namespace hometest
