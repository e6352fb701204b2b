// The runs of an edit state's frame list, shared between the states of a
// history so that a step costs memory for what it changed only.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/Project.h"

namespace cvx {

using FrameList = Project::EditState::FrameList;
using FrameState = Project::EditState::FrameState;

namespace {

// One frame in 16 ends a run, by its identity alone: a run's end does not
// move when frames are put in or taken out elsewhere.
bool EndsRun(const Frame* frame) {
    uint64_t x = reinterpret_cast<uintptr_t>(frame);
    x ^= x >> 29;
    x *= 0x9E3779B97F4A7C15ull;
    return (x >> 60) == 0;
}

bool Matches(const FrameState& s, const Project::FramePtr& f) {
    return s.frame == f && s.soundId == f->soundId() && s.soundDuration == f->soundDuration() &&
           s.backgroundId == f->backgroundId();
}

bool ByFirst(const std::pair<const Frame*, const std::shared_ptr<const FrameList::Run>*>& a,
             const std::pair<const Frame*, const std::shared_ptr<const FrameList::Run>*>& b) {
    return std::less<const Frame*>()(a.first, b.first);
}

}  // namespace

FrameList FrameList::Of(const std::vector<FramePtr>& frames, const FrameList* like) {
    FrameList list;
    list.m_size = frames.size();
    // The runs of `like` by their first frame.
    std::vector<std::pair<const Frame*, const std::shared_ptr<const Run>*>> starts;
    if (like) {
        starts.reserve(like->m_runs.size());
        for (const auto& run : like->m_runs) starts.emplace_back(run->front().frame.get(), &run);
        std::sort(starts.begin(), starts.end(), ByFirst);
    }
    // A run of `like` that starts at `at` and holds exactly what this list
    // would put in its run there.
    auto sharedRunAt = [&](size_t at) -> const std::shared_ptr<const Run>* {
        const Frame* first = frames[at].get();
        auto it = std::lower_bound(starts.begin(), starts.end(), first,
                                   [](const auto& entry, const Frame* f) { return std::less<const Frame*>()(entry.first, f); });
        for (; it != starts.end() && it->first == first; ++it) {
            const Run& run = **it->second;
            if (at + run.size() > frames.size()) continue;
            bool same = true;
            for (size_t k = 0; same && k < run.size(); ++k) same = Matches(run[k], frames[at + k]);
            if (!same) continue;
            // It ended where this one would: at a boundary, at full length,
            // or with both lists.
            const bool ruled = run.size() == kMaxRun || EndsRun(run.back().frame.get());
            if (ruled || at + run.size() == frames.size()) return it->second;
        }
        return nullptr;
    };
    list.m_runs.reserve(frames.size() / 8 + 1);
    size_t at = 0;
    while (at < frames.size()) {
        if (const auto* shared = sharedRunAt(at)) {
            list.m_runs.push_back(*shared);
            at += (*shared)->size();
            continue;
        }
        auto run = std::make_shared<Run>();
        run->reserve(std::min(kMaxRun, frames.size() - at));
        while (at < frames.size()) {
            const FramePtr& f = frames[at++];
            run->push_back({f, f->soundId(), f->soundDuration(), f->backgroundId()});
            if (run->size() == kMaxRun || EndsRun(f.get())) break;
        }
        run->shrink_to_fit();
        list.m_runs.push_back(std::move(run));
    }
    return list;
}

size_t FrameList::SharedRuns(const FrameList& other) const {
    std::vector<const Run*> theirs;
    theirs.reserve(other.m_runs.size());
    for (const auto& run : other.m_runs) theirs.push_back(run.get());
    std::sort(theirs.begin(), theirs.end(), std::less<const Run*>());
    size_t shared = 0;
    for (const auto& run : m_runs)
        shared += std::binary_search(theirs.begin(), theirs.end(), run.get(), std::less<const Run*>()) ? 1 : 0;
    return shared;
}

bool operator==(const FrameList& a, const FrameList& b) {
    if (a.m_size != b.m_size || a.m_runs.size() != b.m_runs.size()) return false;
    for (size_t i = 0; i < a.m_runs.size(); ++i)
        if (a.m_runs[i] != b.m_runs[i] && !(*a.m_runs[i] == *b.m_runs[i])) return false;
    return true;
}

}  // namespace cvx
