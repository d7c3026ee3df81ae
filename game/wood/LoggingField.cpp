/*
 * Runs a yard's stock as a timed count. start turns the time since the last save into elapsed
 * seconds and begins a fill; update advances it, with changeText giving the gain over startNum,
 * and records the wall clock for the next launch. collect pays the stock out, zeroes the count and
 * begins again through ChangeTo, while the work animation's events separately place visible logs
 * into the slots. The visible logs do not set the stock: the payout comes from CurrIndex or
 * currTime alone.
 */
#include "game/wood/LoggingField.h"

#include "game/core/MessageCenter.h"
#include "game/core/MessageName.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/core/UserData.h"
#include "game/flow/UIManger.h"
#include "game/presentation/CountingNumber.h"
#include "game/wood/LoggingFieldPanel.h"
#include "game/wood/LoggingFieldTree.h"
#include "game/wood/Purse.h"
#include "game/core/Alive.h"
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

#include <climits>
#include <string>

namespace Sylvark {

std::function<LocalDateTime()> LoggingField::WallClock;

namespace {
LocalDateTime now() { return LoggingField::WallClock ? LoggingField::WallClock() : DateTimeText::Now(); }
} // namespace

// Worked out in 64 bits and then narrowed, so a huge level cannot wrap. The main yard holds 120 at
// level 0 and 600 at level 4; the small one holds 1200 at level 1.
int LoggingField::Capacity(int type, int level) {
    const long long per = type == 1 ? 600 : 120;
    return purse::saturated(per * (static_cast<long long>(level) + 1));
}

int LoggingField::UpgradePrice(int level) { return purse::saturated(20 * (static_cast<long long>(level) + 1)); }

int LoggingField::SavedLevel(int type) { return type == 1 ? saved::MinLoggingField() : saved::LoggingField(); }

const char* LoggingField::CapacitySuffix(int type) {
    return type == 1 ? "  <color=#5FE729>(+600)</color>" : "  <color=#5FE729>(+120)</color>";
}

// The sign is dropped, so the order of the arguments does not matter here; a caller that cares
// which moment is later must check first, as start does.
int LoggingField::GetSubSeconds(const LocalDateTime& startTimer, const LocalDateTime& endTimer) {
    long long s = DateTimeText::SecondsBetween(startTimer, endTimer);
    if (s < 0) s = -s;
    return s > INT_MAX ? INT_MAX : static_cast<int>(s);
}

bool LoggingField::IsInt(std::string_view value) { return CountingNumber::IsInt(value); }

void LoggingField::awake() {
    MessageCenter::Instance()->Register(MessageName::LOGGHIN_LEVEL_CHANGE, {this, &LoggingField::OnLevelChange});
    bindMethod("sylvarkStart", [this] { sylvarkStart(); });
    bindMethod("sylvark", [this] { sylvark(); });
}

void LoggingField::onDestroy() {
    MessageCenter::Instance()->Remove(MessageName::LOGGHIN_LEVEL_CHANGE, {this, &LoggingField::OnLevelChange});
}

void LoggingField::start() {
    // Offline production. A first start (no saved time) reads as the earliest date and starts
    // full. A clock set back, or a saved time that cannot be read, produces nothing offline:
    // the interval is not knowable, and the fill is capped at the capacity in any case.
    today = now();
    const std::string savedTime = PlayeData::GetTimeNowData();
    if (auto parsed = DateTimeText::Parse(savedTime)) {
        lastDay = *parsed;
        // Two equal times fall through both branches: no offline time, and no warning either.
        if (DateTimeText::SecondsBetween(lastDay, today) > 0) {
            IntervalTime = GetSubSeconds(lastDay, today);
            IsOffLine = true;
            eng::Log::info("间隔时间{}", IntervalTime);
        } else if (lastDay != today) {
            eng::Log::warn("logging yard: the clock reads earlier than the last saved time ({}); no offline logs", savedTime);
        }
    } else {
        eng::Log::warn("logging yard: saved time \"{}\" cannot be read; no offline logs", savedTime);
    }
    if (UserData* u = alive(UserData::_instance)) u->LoggingLevel = saved::LoggingField();
    Level = saved::LoggingField();
    refreshCapacity();
    if (eng::TextMesh* t = leveltxt.get())
        if (IsInt(t->text())) startNum = CountingNumber::LabelNumber(t->text(), startNum);
    targetNum = NumberMax;
    ChangeTo(targetNum, duration);
    label(currTime);
}

// The small yard gets as many seconds as it has capacity, so it makes one log a second at each
// level. The main yard keeps its duration, so a higher capacity fills faster: over 300 s, 120 logs
// take 2.5 s each and 240 take 1.25 s.
void LoggingField::refreshCapacity() {
    NumberMax = Capacity(Type, SavedLevel(Type));
    if (Type == 1) duration = static_cast<float>(NumberMax);
}

void LoggingField::label(int stock) {
    shownMax_ = NumberMax;
    if (eng::TextMesh* t = leveltxt.get()) t->setText(std::to_string(stock) + "/" + std::to_string(NumberMax));
}

// time is left alone, so a restart in mid-fill goes on from the seconds already elapsed. A caller
// that wants an empty yard must zero startNum and time first, as collect does.
void LoggingField::ChangeTo(int target, float seconds) {
    duration = seconds;
    targetNum = target;
    isStartChange = true;
    currTime = startNum;
    changeText = MakeChangeType(changeType, startNum, targetNum, duration);
}

void LoggingField::OnLevelChange(const MessageData& data) {
    Level = data.valueInt;
    ChangeTo(targetNum, duration);
}

void LoggingField::update() {
    // The saved time changes once a second; writing the same text again would change nothing.
    // Compared before formatting, and formatted into a buffer: the text is longer than a short
    // string, so making one would allocate.
    const LocalDateTime at = now();
    if (!savedAt_ || *savedAt_ != at) {
        DateTimeText::Stamp buf;
        PlayeData::SetTimeNowData(DateTimeText::FormatInto(at, buf));
        savedAt_ = at;
    }
    if (isStartChange) {
        time += eng::Time::deltaTime();
        if (IsOffLine) {
            IsOffLine = false;
            // Used once, in the first running frame, in place of the time counted so far. With a
            // linear fill of 120 over 300 s, 90 s away gives 36 logs; 300 s or more goes straight
            // to the full branch below.
            time = static_cast<float>(IntervalTime);
        }
        if (time >= duration) {
            // The finished total goes to CurrIndex, which collect looks at first; currTime is not
            // raised to it. startNum takes it too, so a later fill climbs from here instead of
            // from zero.
            CurrIndex = targetNum;
            eng::Log::info("树木{}", targetNum);
            label(targetNum);
            changeText.reset();
            time = 0.0f;
            isStartChange = false;
            startNum = targetNum;
        } else {
            const int offset = changeText ? changeText->ChangeText(time) : 0;
            const int stock = purse::saturated(static_cast<long long>(startNum) + offset);
            // A new capacity shows at once, not only with the next log.
            if (stock != currTime || shownMax_ != NumberMax) {
                currTime = stock;
                label(currTime);
            }
        }
    }
    // The saved level is read again every frame, so an upgrade needs no call into the yard to
    // change the capacity. changeText keeps the target it was built with until ChangeTo builds
    // another.
    refreshCapacity();
    targetNum = NumberMax;
}

eng::GameObject* LoggingField::panel() const {
    UIManger* ui = alive(UIManger::_instance);
    return ui ? ui->LoggingFieldTips.get() : nullptr;
}

void LoggingField::opened(eng::GameObject& p) {
    if (auto* lp = p.getComponent<LoggingFieldPanel>()) lp->Type = Type;
}

void LoggingField::collect() {
    if (CurrIndex > 0) {
        purse::addLogs(CurrIndex);
        CurrIndex = 0;
    } else {
        purse::addLogs(currTime);
    }
    // Both must be zero before ChangeTo, which copies startNum into currTime and into the new
    // changeText.
    startNum = 0;
    time = 0.0f;
    label(0);
    ChangeTo(targetNum, duration);
    // sylvarkStart may have stopped the animation; without this no further logs would appear. The
    // slot index goes back to 0 because the slots are emptied below.
    if (eng::Animator* a = animator.get()) a->setEnabled(true);
    slotIndex() = 0;
    for (const ObjectRef& slot : TreeObj) {
        if (!slot) continue;
        eng::Transform* first = slot->transform().child(0);
        if (!first) continue;
        auto* log = first->gameObject().getComponent<LoggingFieldTree>();
        // Detaching the log frees its slot for the next one; IsCollision then sends it to the
        // hero.
        first->setParent(nullptr, true);
        if (log) log->IsCollision = true;
    }
    if (PlayerController* h = alive(PlayerController::_instance)) h->BackTreeData();
}

void LoggingField::sylvarkStart() {
    // Work stops when the slots are used up or the stock is one short of capacity, such as 119 of
    // 120. It stays stopped until a collection.
    if (slotIndex() >= kSlots || NumberMax == currTime + 1) {
        slotIndex() = 0;
        if (eng::Animator* a = animator.get()) a->setEnabled(false);
    }
}

void LoggingField::sylvark() {
    if (Type != 1) {
        LoadTree();
        return;
    }
    // The small yard places a log on every third event at capacity 600 (600 / 160 = 3) and on
    // every seventh at 1200, so its slots do not fill at once.
    if (++TreesIndex >= NumberMax / 160) {
        TreesIndex = 0;
        LoadTree();
    }
}

void LoggingField::LoadTree() {
    int& index = slotIndex();
    // TreeObj may hold fewer entries than kSlots, so both bounds are checked. The index moves on
    // only after a log was made; a failed load leaves the slot for the next event.
    if (index >= kSlots || index >= static_cast<int>(TreeObj.size())) return;
    eng::Prefab prefab = eng::Resources::load("Sylvark/Tree/LoggingFieldTree");
    if (!prefab) return;
    eng::GameObject* g = scene().instantiate(prefab, ParTree ? ParTree : &transform());
    if (!g) return;
    g->transform().setLocalPosition(eng::Vec3(0.0f));
    if (auto* log = g->getComponent<LoggingFieldTree>()) {
        log->LoggingTreeObj = TreeObj;
        log->LoggingTreeIndex = index;
    }
    ++index;
}

} // namespace Sylvark
