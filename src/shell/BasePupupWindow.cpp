#include "shell/BasePupupWindow.h"

namespace cvx {

void BasePupupWindow::Awake() {
    ClayvoxenUIPanel::Awake();
    const Ref<BasePupupWindow> self(this);
    for (const Ref<Button>& button : _closeButtons)
        if (button)
            button->onClick.Add([self] {
                if (self) self->Close();  // a close button may outlive its window
            });
}

}  // namespace cvx
