/*
 * Compares the build's edition with the component's list once, at Start, and switches its objects
 * on or off together; null references are skipped, and an empty list hides them all.
 */
#include "model/BuildTypeObjectSwitcher.h"

#include <algorithm>

namespace cvx {

bool BuildTypeObjectSwitcher::isSupported() const {
    const EBuildType edition = ClayvoxenRuntimeConfig::instance().buildType;
    return std::find(supportedTypes.begin(), supportedTypes.end(), edition) != supportedTypes.end();
}

void BuildTypeObjectSwitcher::Start() {
    const bool active = isSupported();
    for (const Ref<GameObject>& object : objects)
        if (object) object->SetActive(active);
}

}  // namespace cvx
