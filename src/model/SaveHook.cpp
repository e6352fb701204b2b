#include "model/SaveHook.h"

#include "model/AppData.h"

namespace cvx {

// A duplicate is on its way out; the instance in charge saves once.
void SaveHook::OnApplicationFocus(bool focus) {
    if (!focus && !isDuplicate()) AppData::instance().Save();
}

void SaveHook::OnApplicationQuit() {
    if (!isDuplicate()) AppData::instance().Save();
}

}  // namespace cvx
