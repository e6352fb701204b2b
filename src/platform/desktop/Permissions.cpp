/*
 * Answers permission queries at once and permission requests at a later dispatch.
 * RequestUserPermission only stores the request; the answer is worked out when DispatchAnswers
 * runs, so a refusal set between the two still counts. The refused set and the pending list are
 * function-local statics that the functions here share without a lock.
 */
#include "platform/desktop/Permissions.h"

#include <set>
#include <string>
#include <vector>

#include "platform/camera/CameraDevices.h"
#include "platform/os/Log.h"

namespace cvx::Permissions {

namespace {
struct Request {
    std::string permission;
    std::function<void(bool)> done;
};

// The transparent std::less<> lets count and find take a string_view without building a string.
std::set<std::string, std::less<>>& Refused() {
    static std::set<std::string, std::less<>> refused;
    return refused;
}
std::vector<Request>& Pending() {
    static std::vector<Request> pending;
    return pending;
}

bool Known(std::string_view permission) {
    return permission == CAMERA || permission == MICROPHONE || permission == GALLERY;
}
}  // namespace

bool HasUserAuthorizedPermission(std::string_view permission) {
    if (!Known(permission)) {
        Log::Warning("Unknown permission '" + std::string(permission) + "'");
        return false;
    }
    if (Refused().count(permission)) return false;
    if (permission == CAMERA) return CameraDevices::AccessGranted();
    return true;
}

void RequestUserPermission(std::string_view permission, std::function<void(bool granted)> done) {
    Pending().push_back({std::string(permission), std::move(done)});
}

void DispatchAnswers() {
    std::vector<Request> due;
    // Swapping the list out first lets a callback call RequestUserPermission without growing the
    // vector this loop walks.
    due.swap(Pending());
    for (auto& r : due) {
        const bool granted = HasUserAuthorizedPermission(r.permission);
        if (r.done) r.done(granted);
    }
}

void SetRefusedForTests(std::string_view permission, bool refused) {
    if (refused)
        Refused().insert(std::string(permission));
    else if (auto it = Refused().find(permission); it != Refused().end())
        Refused().erase(it);
}

void ClearTestOverrides() {
    Refused().clear();
    Pending().clear();
}

}  // namespace cvx::Permissions
