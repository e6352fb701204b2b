#pragma once
// A multicast callback list. Listeners may be added or removed while the
// list is being invoked: removed ones are skipped (and freed afterwards),
// added ones wait for the next invocation. A listener may also destroy the
// list itself (a click that destroys its button's canvas at once): the
// running listener stays alive until it returns, and no further listener
// runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cvx {

template <class... Args>
class CallbackList {
public:
    using Id = uint64_t;

    CallbackList() = default;
    // A copy has the listeners, not the invocation in progress.
    CallbackList(const CallbackList& o) : m_entries(o.m_entries), m_added(o.m_added), m_nextId(o.m_nextId) {}
    CallbackList& operator=(const CallbackList& o) {
        if (this != &o) {
            m_entries = o.m_entries;
            m_added = o.m_added;
            m_nextId = o.m_nextId;
        }
        return *this;
    }
    ~CallbackList() {
        if (m_gone) *m_gone = true;
    }

    Id Add(std::function<void(Args...)> fn) {
        const Id id = ++m_nextId;
        auto shared = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        (m_invoking > 0 ? m_added : m_entries).push_back({id, std::move(shared), false});
        return id;
    }
    void Remove(Id id) {
        for (auto* list : {&m_entries, &m_added})
            for (auto& e : *list)
                if (e.id == id) e.removed = true;
        Settle();
    }
    void Clear() {
        for (auto* list : {&m_entries, &m_added})
            for (auto& e : *list) e.removed = true;
        Settle();
    }
    size_t size() const {
        size_t n = 0;
        for (const auto* list : {&m_entries, &m_added})
            for (const auto& e : *list) n += e.removed ? 0 : 1;
        return n;
    }
    void Invoke(Args... args) {
        bool gone = false;
        bool* outer = m_gone;
        m_gone = &gone;
        ++m_invoking;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].removed) continue;
            const std::shared_ptr<std::function<void(Args...)>> running = m_entries[i].fn;  // no allocation
            (*running)(args...);
            if (gone) {
                if (outer) *outer = true;  // an invocation further out hears it too
                return;
            }
        }
        m_gone = outer;
        --m_invoking;
        Settle();
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<std::function<void(Args...)>> fn;
        bool removed;
    };
    void Settle() {
        if (m_invoking > 0) return;
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
        for (auto& e : m_added)
            if (!e.removed) m_entries.push_back(std::move(e));
        m_added.clear();
    }

    std::vector<Entry> m_entries;
    std::vector<Entry> m_added;  // during an invocation
    Id m_nextId = 0;
    int m_invoking = 0;
    bool* m_gone = nullptr;  // set when the list is destroyed during Invoke
};

}  // namespace cvx
