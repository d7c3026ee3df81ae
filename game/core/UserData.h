#pragma once
// The live gold, log and logging-level counters shown by the interface. Every set sends the
// counter's message with the new value, also when the value did not change. The counters are
// not saved themselves; the store holds the saved values (PlayeData).
//
//     UserData::_instance->GoldNum += 100;      // sends "GoldNumChange"
//     int gold = UserData::_instance->GoldNum;  // or GoldNum()
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Sylvark {

class UserData : public eng::Component {
public:
    // A counter reads as its backing field; assigning stores the value, then sends the message.
    class Counter {
    public:
        Counter(int& field, const char* message) : field_(field), message_(message) {}
        Counter(const Counter&) = delete;
        Counter& operator=(const Counter& other) { return *this = static_cast<int>(other); }

        operator int() const { return field_; }
        int operator()() const { return field_; }
        Counter& operator=(int value);
        Counter& operator+=(int delta) { return *this = field_ + delta; }
        Counter& operator-=(int delta) { return *this = field_ - delta; }
        const char* message() const { return message_; }

    private:
        int& field_;
        const char* message_;
    };

    // Set by the first UserData to wake up; later ones leave it unchanged.
    static eng::Handle<UserData> _instance;

    int GoldNumCount = 0;
    int TreeNumCount = 0;
    int LoggingLevelCount = 0;

    Counter GoldNum;
    Counter TreeNum;
    Counter LoggingLevel;

    UserData();
    void awake() override;
};

} // namespace Sylvark
