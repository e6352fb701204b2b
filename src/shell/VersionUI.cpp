/*
 * Joins the build version and the edition suffix, and writes the result once, at start, to the
 * Text on the same object, if there is one.
 */
#include "shell/VersionUI.h"

#include "foundation/RuntimeBuildVersion.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace cvx {

std::string VersionUI::VersionText() {
    return RuntimeBuildVersion::GetVersion() + (ClayvoxenRuntimeConfig::isEducation() ? " edu" : "");
}

void VersionUI::Start() {
    if (auto* label = gameObject().GetComponent<Text>()) label->setText(VersionText());
}

}  // namespace cvx
