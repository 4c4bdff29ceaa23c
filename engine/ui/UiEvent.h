// A list of listeners called together when a UI control changes or is used (a click, a new
// value). Listeners run in the order they were added.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    bool empty() const { return listeners.empty(); }

    // Calls a copy of the list: a listener may add or remove listeners, or switch off the
    // control that owns this event, without disturbing the call in progress.
    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners;
        for (const Listener& listener : snapshot) listener(args...);
    }

private:
    std::vector<Listener> listeners;
};

}  // namespace engine
