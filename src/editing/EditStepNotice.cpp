/*
 * Turns a frame edit into a step name, a term with a count, and that name into translated text.
 * The undo and redo notices put the step's finished text into a sentence of their own.
 */
#include "editing/EditStepNotice.h"

#include "platform/i18n/Localization.h"

namespace cvx {

namespace {

// Replaces the first "{0}" only; a text without one comes back unchanged.
std::string Filled(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

EditStepName StepNameOf(const FrameEdit& edit, const Project& project) {
    const int count = static_cast<int>(edit.range.count());
    switch (edit.kind) {
        case FrameEdit::Kind::Move: return {"STEP_MOVE_FRAMES", count};
        case FrameEdit::Kind::MoveToClipboard: return {"STEP_CUT_FRAMES", count};
        // A paste carries no valid range, so the count comes from the clipboard and has to be read
        // before the edit runs.
        case FrameEdit::Kind::InsertFromClipboard: return {"STEP_PASTE_FRAMES", project.clipboardCount()};
        case FrameEdit::Kind::Delete: return {"STEP_DELETE_FRAMES", count};
        case FrameEdit::Kind::DeleteClipboard: return {"STEP_DELETE_CLIPBOARD", 0};
        case FrameEdit::Kind::Duplicate: return {"STEP_DUPLICATE_FRAMES", count};
    }
    return {};
}

std::string StepText(const EditStepName& name) {
    const Localization& l = Localization::Instance();
    // Only a count of exactly 1 takes the "_ONE" term; 0 goes through the plain term like 2 or 3.
    if (name.count == 1) return l.Translate(name.term + "_ONE");
    return Filled(l.Translate(name.term), std::to_string(name.count));
}

std::string UndoneNotice(const EditStepName& name) {
    return Filled(Localization::Instance().Translate("EDIT_UNDONE"), StepText(name));
}

std::string RedoneNotice(const EditStepName& name) {
    return Filled(Localization::Instance().Translate("EDIT_REDONE"), StepText(name));
}

}  // namespace cvx
