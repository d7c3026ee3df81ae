#pragma once
// A logging yard. Its stock counts up on its label (stock / capacity) from 0 to the capacity
// over the fill time, also while the game is closed, measured from the wall-clock time it saves
// every frame. The hero walking in collects the whole stock; the logs resting in its slots fly
// to him and the count starts again. Kind 0 is the main yard, kind 1 the small one.
#include "game/core/DateTimeText.h"
#include "game/presentation/ChangeTypeBase.h"
#include "game/wood/PanelDoor.h"

#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Animator;
class GameObject;
class TextMesh;
class Transform;
} // namespace eng

namespace Sylvark {

struct MessageData;

class LoggingField : public PanelDoor {
public:
    using ObjectRef = eng::Handle<eng::GameObject>;

    int Type = 0;
    int Level = 0;
    int NumberMax = 120;
    eng::Handle<eng::TextMesh> leveltxt;
    std::vector<ObjectRef> TreeObj;      // the 40 slots produced logs rest in
    eng::Transform* ParTree = nullptr;   // where new logs appear; a part of the yard
    int LoadTreeIndex = 0;
    int MinLoadTreeIndex = 0;
    int TreesIndex = 0;
    eng::Handle<eng::Animator> animator;

    ChangeType changeType = ChangeType::Linear;
    int startNum = 0;
    int currTime = 0;
    int targetNum = 0;
    float duration = 300.0f;
    float time = 0.0f;
    bool isStartChange = false;
    std::unique_ptr<ChangeTypeBase> changeText;
    int CurrIndex = 0;

    LocalDateTime today;
    LocalDateTime lastDay;
    int IntervalTime = 0;
    bool IsOffLine = false;

    static constexpr int kSlots = 40;

    // The wall clock the yard reads; tests set their own. Empty: the local clock.
    static std::function<LocalDateTime()> WallClock;

    // Capacity of a yard kind at a level; price of its next upgrade.
    static int Capacity(int type, int level);
    static int UpgradePrice(int level);
    static int SavedLevel(int type);
    static const char* CapacitySuffix(int type);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void ChangeTo(int targetNum, float duration);
    // Whole seconds between two moments, saturating at the 32-bit range.
    static int GetSubSeconds(const LocalDateTime& startTimer, const LocalDateTime& endTimer);
    static bool IsInt(std::string_view value);

    // Work animation events.
    void sylvarkStart();
    void sylvark();
    void LoadTree();
    // "LoggingLevelChange": a new fill towards the capacity held now.
    void OnLevelChange(const MessageData& data);

protected:
    eng::GameObject* panel() const override;
    void opened(eng::GameObject& panel) override;
    void entered() override { collect(); }

private:
    void collect();
    void refreshCapacity();
    void label(int stock);
    int shownMax_ = -1;  // the capacity the label shows
    std::optional<LocalDateTime> savedAt_;  // the time this yard wrote last
    int& slotIndex() { return Type == 1 ? MinLoadTreeIndex : LoadTreeIndex; }
};

} // namespace Sylvark
