#pragma once
// One edit of a film's frame strip as the photos editor makes it, and the
// single place it reaches the project: every strip and clipboard change
// becomes one FrameEdit applied by ApplyFrameEdit, so a history of edits
// can wrap this one call.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "model/IntRange.h"
#include "model/Project.h"

namespace cvx {

struct FrameEdit {
    enum class Kind : int32_t {
        Move = 0,                 // `range` to `index` (counted with the range removed)
        MoveToClipboard = 1,      // `range` out of the film into the clipboard
        InsertFromClipboard = 2,  // the clipboard into the film at `index`
        Delete = 3,               // `range`
        DeleteClipboard = 4,      // the clipboard's frames
        Duplicate = 5,            // copies of `range` at `index`
    };
    Kind kind = Kind::Move;
    IntRange range = IntRange::invalid();
    int index = -1;

    static FrameEdit Move(IntRange r, int to) { return {Kind::Move, r, to}; }
    static FrameEdit MoveToClipboard(IntRange r) { return {Kind::MoveToClipboard, r, -1}; }
    static FrameEdit InsertFromClipboard(int at) { return {Kind::InsertFromClipboard, IntRange::invalid(), at}; }
    static FrameEdit Delete(IntRange r) { return {Kind::Delete, r, -1}; }
    static FrameEdit DeleteClipboard() { return {Kind::DeleteClipboard, IntRange::invalid(), -1}; }
    static FrameEdit Duplicate(IntRange r, int at) { return {Kind::Duplicate, r, at}; }

    std::string ToString() const;
};

struct FrameEditResult {
    bool applied = false;
    std::vector<std::shared_ptr<Frame>> copies;  // Duplicate only
};

// Checks the edit against the project (a range off the strip, an empty
// clipboard) and applies it; nothing changes when it does not fit.
FrameEditResult ApplyFrameEdit(Project& project, const FrameEdit& edit);

}  // namespace cvx
