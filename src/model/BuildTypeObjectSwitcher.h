#pragma once
// Shows its objects only in the editions it lists, and hides them in the
// others, so that the screens themselves need no edition logic. An object
// meant for one edition alone sits in a switcher that lists that edition.
#include <vector>

#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace cvx {

class BuildTypeObjectSwitcher : public Component {
public:
    // Set by the layout.
    std::vector<EBuildType> supportedTypes{EBuildType::Normal, EBuildType::Education};
    std::vector<Ref<GameObject>> objects;

    // Whether this build's edition is among `supportedTypes`.
    bool isSupported() const;

protected:
    void Start() override;
};

}  // namespace cvx
