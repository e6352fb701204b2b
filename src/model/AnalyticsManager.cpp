#include "model/AnalyticsManager.h"

#include "model/AnalyticsEvents.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "model/Project.h"

namespace cvx {

void AnalyticsManager::InitStepOne() {
    AnalyticsService& service = AnalyticsService::Shared();
    const bool on = ClayvoxenRuntimeConfig::isNormal();
    service.SetEnabled(on);
    service.InitializeOnStartup(on);
}

// The edition is checked as well as the switch: the Education edition
// must record nothing even if something switched the service on.
bool AnalyticsManager::isOn() {
    return AnalyticsService::Shared().isEnabled() && !ClayvoxenRuntimeConfig::isEducation();
}

void AnalyticsManager::SendEvent(std::string_view eventName, const AnalyticsParameters& values) {
    if (isOn()) AnalyticsService::Shared().SendCustomEvent(eventName, values);
}

void AnalyticsManager::SendSimpleEvent(std::string_view eventName) {
    if (isOn()) AnalyticsService::Shared().SendCustomEvent(eventName);
}

void AnalyticsManager::SendProjectInfo(std::string_view eventName, const Project* p) {
    if (!p) return;
    const AnalyticsParameters values{
        {std::string(AnalyticsEvents::frameCount), p->frameCount()},
        {std::string(AnalyticsEvents::soundCount), p->soundCount()},
    };
    SendEvent(eventName, values);
}

}  // namespace cvx
