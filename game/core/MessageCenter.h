#pragma once
// Process-wide message center: message name -> listeners in registration order. Delivery is
// synchronous, on the main thread.
//
// A listener is identified by its target object and method, so Remove can find the same one
// again:
//     MessageCenter::Instance()->Register(MessageName::GOLD_NUM_CHANGE, {this, &Hud::OnGold});
//     MessageCenter::Instance()->Remove(MessageName::GOLD_NUM_CHANGE, {this, &Hud::OnGold});
// A listener whose target is a component is skipped once that component is gone, so a
// forgotten Remove cannot call into a destroyed object.
#include "game/core/MessageData.h"

#include "engine/core/Component.h"

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Sylvark {

class MessageCenter {
public:
    class Action {
    public:
        using Callback = std::function<void(const MessageData&)>;

        template <class T>
        Action(T* target, void (T::*method)(const MessageData&))
            : target_(target), type_(typeid(T)), call_(share([target, method](const MessageData& d) { (target->*method)(d); })) {
            static_assert(sizeof(method) <= sizeof(methodBytes_));
            std::memcpy(methodBytes_, &method, sizeof(method));
            if constexpr (std::is_base_of_v<eng::Component, T>) {
                if (target) {
                    life_ = target->weakSelf();
                    watched_ = !life_.expired();
                }
            }
        }
        // A free function; equal to another Action of the same function.
        Action(void (*fn)(const MessageData&)) : type_(typeid(void)), call_(share(fn)) {
            static_assert(sizeof(fn) <= sizeof(methodBytes_));
            std::memcpy(methodBytes_, &fn, sizeof(fn));
        }
        // Any callable under an explicit identity (owner, name): equal when both match.
        Action(const void* owner, std::string_view name, Callback fn)
            : target_(owner), type_(typeid(Callback)), name_(name), call_(share(std::move(fn))) {}

        bool operator==(const Action& o) const {
            return target_ == o.target_ && type_ == o.type_ && name_ == o.name_ &&
                   std::memcmp(methodBytes_, o.methodBytes_, sizeof(methodBytes_)) == 0;
        }
        // False once a component target has been destroyed.
        bool alive() const;
        void operator()(const MessageData& d) const {
            if (alive() && call_ && *call_) (*call_)(d);
        }

    private:
        const void* target_ = nullptr;
        std::type_index type_;
        std::string name_;
        unsigned char methodBytes_[2 * sizeof(void*)] = {};
        // Shared, so that copying an Action (Send copies the listeners) allocates nothing.
        std::shared_ptr<const Callback> call_;
        template <class F> static std::shared_ptr<const Callback> share(F&& f) {
            return std::make_shared<const Callback>(std::forward<F>(f));
        }
        std::weak_ptr<eng::Component> life_;
        bool watched_ = false;
    };

    static MessageCenter* Instance();

    void Register(std::string_view key, Action action);
    // Removes the last registration equal to `action`; nothing when there is none.
    void Remove(std::string_view key, const Action& action);
    // Calls every listener of `key` in registration order. Listeners registered or removed
    // by a listener take effect from the next Send.
    void Send(std::string_view key, const MessageData& data);
    void Clear();

    std::map<std::string, std::vector<Action>, std::less<>> dictionaryMessage;

private:
    // The listeners each Send works from, one list per nesting level (a listener may send),
    // kept with their room: a message in play allocates nothing.
    std::deque<std::vector<Action>> sending_;
    size_t depth_ = 0;
};

} // namespace Sylvark
