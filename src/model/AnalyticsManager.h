#pragma once
// Usage events for the analytics service: switched on or off by edition at
// start-up, then sent from the screens. The Education edition records
// nothing at all, whatever switches the service on.
#include <memory>
#include <string_view>

#include "platform/analytics/AnalyticsService.h"

namespace cvx {

class Project;

class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    // Start-up, before the first scene: off (and never opened) in the
    // Education edition, on otherwise.
    static void InitStepOne();
    static void SendEvent(std::string_view eventName, const AnalyticsParameters& values);
    static void SendSimpleEvent(std::string_view eventName);
    // "frameCount" and "soundCount" of the project; nothing for no project.
    static void SendProjectInfo(std::string_view eventName, const Project* p);
    static void SendProjectInfo(std::string_view eventName, const std::shared_ptr<Project>& p) {
        SendProjectInfo(eventName, p.get());
    }

private:
    static bool isOn();
};

}  // namespace cvx
