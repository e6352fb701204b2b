#pragma once
// What the user is told about a step: its name for a frame edit, and the
// short note when it is taken back or done again ("Deleted 3 frames
// undone"), in the current language.
#include <string>

#include "editing/EditHistory.h"
#include "editing/FrameEdit.h"

namespace cvx {

// `project` as it is before the edit (a paste names the clipboard's frames).
EditStepName StepNameOf(const FrameEdit& edit, const Project& project);
// The step's own text: its term, or its "_ONE" form for one frame, with
// "{0}" replaced by the count.
std::string StepText(const EditStepName& name);
std::string UndoneNotice(const EditStepName& name);
std::string RedoneNotice(const EditStepName& name);

}  // namespace cvx
