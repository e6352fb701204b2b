#pragma once
// Saves the app data when the app loses focus and when it quits, so that
// settings and statistics survive however the app is left. It lives for the
// whole run (a persistent singleton); gaining focus does nothing.
#include "foundation/Singleton.h"

namespace cvx {

class SaveHook : public Singleton<SaveHook> {
protected:
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;
};

}  // namespace cvx
