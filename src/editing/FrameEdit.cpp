/*
 * Checks a frame edit against the project's present frame and clipboard counts, then passes it to
 * the matching project operation. An edit that does not fit breaks out of its case with `applied`
 * still false, so refusals and failed operations end in the same logged warning.
 */
#include "editing/FrameEdit.h"

#include "platform/os/Log.h"

namespace cvx {

namespace {

// The project's operations answer nothing or whether they did it: either
// way this tells whether the edit went through.
template <class Op>
bool Succeeded(Op&& op) {
    // Chosen at compile time, since a void result could not be cast to bool in the other branch.
    if constexpr (std::is_void_v<std::invoke_result_t<Op>>) {
        op();
        return true;
    } else {
        return static_cast<bool>(op());
    }
}

// `end` is the last frame itself, not one past it: in a film of 10 frames an end of 9 fits and 10
// does not.
bool OnStrip(const Project& p, IntRange r) { return r.isValid() && r.end < p.frameCount(); }

}  // namespace

std::string FrameEdit::ToString() const {
    // Indexed by the value of Kind, so the order here must follow the enum.
    static const char* names[] = {"Move", "MoveToClipboard", "InsertFromClipboard",
                                  "Delete", "DeleteClipboard", "Duplicate"};
    return std::string(names[static_cast<int>(kind)]) + " " + range.ToString() + " at " + std::to_string(index);
}

FrameEditResult ApplyFrameEdit(Project& p, const FrameEdit& e) {
    FrameEditResult result;
    switch (e.kind) {
        case FrameEdit::Kind::Move:
            // The target is counted with the range already taken out: 3 frames out of a film of 10
            // may go to 0 through 7, where 7 puts them at the end.
            if (!OnStrip(p, e.range) || e.index < 0 ||
                e.index > p.frameCount() - static_cast<int>(e.range.count()))
                break;
            result.applied = Succeeded([&] { return p.MoveFrames(e.range.start, e.range.end, e.index); });
            break;
        case FrameEdit::Kind::MoveToClipboard:
            if (!OnStrip(p, e.range)) break;
            result.applied = Succeeded([&] { return p.MoveFramesToClipboard(e.range); });
            break;
        case FrameEdit::Kind::InsertFromClipboard:
            // An index equal to the frame count is allowed and appends.
            if (p.clipboardCount() == 0 || e.index < 0 || e.index > p.frameCount()) break;
            result.applied = Succeeded([&] { return p.InsertFramesFromClipboard(e.index); });
            break;
        case FrameEdit::Kind::Delete:
            if (!OnStrip(p, e.range)) break;
            result.applied = Succeeded([&] { return p.DeleteFrames(e.range); });
            break;
        case FrameEdit::Kind::DeleteClipboard:
            if (p.clipboardCount() == 0) break;
            result.applied = Succeeded([&] { return p.DeleteFramesInClipboard(); });
            break;
        case FrameEdit::Kind::Duplicate:
            // Nothing selected duplicates nothing (never the frame at -1).
            if (!OnStrip(p, e.range) || e.index < 0 || e.index > p.frameCount()) break;
            result.copies = p.InsertFrameCopies(e.range, e.index);
            // This operation answers with the new frames, so an empty list is what tells that
            // nothing was copied.
            result.applied = !result.copies.empty();
            break;
    }
    if (!result.applied) Log::Warning("Frame edit not applied: " + e.ToString());
    return result;
}

}  // namespace cvx
