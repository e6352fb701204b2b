#pragma once
// Shows the app's version on the label of its object, marked " edu" in the
// Education edition.
#include <string>

#include "platform/engine/Component.h"

namespace cvx {

class VersionUI : public Component {
public:
    static std::string VersionText();

protected:
    void Start() override;
};

}  // namespace cvx
