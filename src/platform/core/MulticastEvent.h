#pragma once
// A multicast event: any number of handlers, each subscribed under a token
// that unsubscribes it again. Handlers run in subscription order. A handler
// may subscribe or unsubscribe others (or itself) while the event runs: one
// unsubscribed during a run is not called any more, one subscribed during a
// run is called from the next run on. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cvx {

// Zero never names a subscription, so a default token is "not subscribed".
using SubscriptionToken = uint64_t;

template <class... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    MulticastEvent() = default;
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    // An empty handler is not subscribed and gets token 0.
    SubscriptionToken Subscribe(Handler handler) {
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>();
        entry->token = ++m_lastToken;
        entry->handler = std::move(handler);
        m_entries.push_back(std::move(entry));
        return m_lastToken;
    }

    // False when the token names no current subscription (already gone, 0).
    bool Unsubscribe(SubscriptionToken token) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if ((*it)->token != token) continue;
            (*it)->active = false;
            m_entries.erase(it);
            return true;
        }
        return false;
    }

    void Invoke(Args... args) {
        // A snapshot, so handlers may change the list; the shared entries keep
        // a running handler alive even when it unsubscribes itself.
        const std::vector<std::shared_ptr<Entry>> run = m_entries;
        for (const auto& entry : run)
            if (entry->active) entry->handler(args...);
    }

    size_t count() const { return m_entries.size(); }

private:
    struct Entry {
        SubscriptionToken token = 0;
        Handler handler;
        bool active = true;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    SubscriptionToken m_lastToken = 0;
};

}  // namespace cvx
