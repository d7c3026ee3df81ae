/*
 * Keeps listeners by message name and calls them from a snapshot. Register and Remove edit the
 * name's list, while Send first copies it into the scratch list for its nesting depth, so
 * listeners can change dictionaryMessage during delivery without disturbing the loop.
 */
#include "game/core/MessageCenter.h"

namespace Sylvark {

bool MessageCenter::Action::alive() const {
    if (!watched_) return true;
    auto c = life_.lock();
    return c && !c->destroyed();
}

MessageCenter* MessageCenter::Instance() {
    static MessageCenter center;
    return &center;
}

void MessageCenter::Register(std::string_view key, Action action) {
    auto it = dictionaryMessage.find(key);
    if (it == dictionaryMessage.end()) it = dictionaryMessage.emplace(std::string(key), std::vector<Action>{}).first;
    it->second.push_back(std::move(action));
}

void MessageCenter::Remove(std::string_view key, const Action& action) {
    auto it = dictionaryMessage.find(key);
    if (it == dictionaryMessage.end() || it->second.empty()) return;
    auto& list = it->second;
    for (auto r = list.rbegin(); r != list.rend(); ++r) {
        if (*r == action) {
            // Stepping r once before base() gives the forward iterator to the same element: a
            // match at index 2 erases index 2.
            list.erase(std::next(r).base());
            return;
        }
    }
}

void MessageCenter::Send(std::string_view key, const MessageData& data) {
    auto it = dictionaryMessage.find(key);
    if (it == dictionaryMessage.end() || it->second.empty()) return;
    // A listener may register or remove listeners; work from the list as it was.
    if (sending_.size() <= depth_) sending_.emplace_back();
    // Growing a deque at its end keeps references valid, so a nested Send cannot move this list.
    std::vector<Action>& listeners = sending_[depth_];
    listeners.assign(it->second.begin(), it->second.end());
    ++depth_;
    for (const Action& a : listeners) a(data);
    --depth_;
    listeners.clear();
}

void MessageCenter::Clear() {
    dictionaryMessage.clear();
    // During a delivery the lists must stay, because an outer Send is still iterating one.
    if (depth_ == 0) sending_.clear();
}

} // namespace Sylvark
