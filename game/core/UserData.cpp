/*
 * Assigning a counter writes its backing field and then sends its message with the value; awake
 * registers the shared instance.
 */
#include "game/core/UserData.h"

#include "game/core/MessageCenter.h"
#include "game/core/MessageName.h"

namespace Sylvark {

eng::Handle<UserData> UserData::_instance;

UserData::UserData()
    : GoldNum(GoldNumCount, MessageName::GOLD_NUM_CHANGE),
      TreeNum(TreeNumCount, MessageName::TRUE_NUM_CHANGE),
      LoggingLevel(LoggingLevelCount, MessageName::LOGGHIN_LEVEL_CHANGE) {}

UserData::Counter& UserData::Counter::operator=(int value) {
    // Stored first, so a listener that reads the counter already sees the new value.
    field_ = value;
    MessageCenter::Instance()->Send(message_, MessageData(value));
    return *this;
}

void UserData::awake() {
    if (!_instance || _instance->destroyed()) _instance = this;
}

} // namespace Sylvark
