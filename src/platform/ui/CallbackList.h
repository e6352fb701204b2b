#pragma once
// A multicast callback list. Listeners may be added or removed while the
// list is being invoked: removed ones are skipped (and freed afterwards),
// added ones wait for the next invocation.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cvx {

template <class... Args>
class CallbackList {
public:
    using Id = uint64_t;

    Id Add(std::function<void(Args...)> fn) {
        const Id id = ++m_nextId;
        (m_invoking > 0 ? m_added : m_entries).push_back({id, std::move(fn), false});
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
        ++m_invoking;
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (!m_entries[i].removed) m_entries[i].fn(args...);
        --m_invoking;
        Settle();
    }

private:
    struct Entry {
        Id id;
        std::function<void(Args...)> fn;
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
};

}  // namespace cvx
