#pragma once
// Calls its listeners, in the order they were added, each time it becomes enabled on an active
// object: the way a scene starts something when an object is shown (a panel's flourish)
// without the object's own components knowing of it.
#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace eng {

class EnableEvent : public Component {
public:
    using Handler = std::function<void()>;
    void addListener(Handler h) { handlers_.push_back(std::move(h)); }
    size_t listenerCount() const { return handlers_.size(); }

    void onEnable() override {
        for (const Handler& h : handlers_) h();
    }

private:
    std::vector<Handler> handlers_;
};

} // namespace eng
