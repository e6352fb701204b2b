#pragma once
// The ordered list of tutorials, read from the configuration asset
// "TutorialsList": records of "titleId", and "clip" and "thumbnail" file
// names inside the tutorials folder or a "videoURL" to stream.
#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/TutorialData.h"

namespace cvx {

class TutorialsList {
public:
    // The shipped list; empty (logged) when the asset is missing or broken.
    static TutorialsList Load();
    // Records of `asset` ({"tutorials": [...]}), their files in `folder`; a
    // record without a title or a source, or with a file name that is not a
    // plain name inside the folder, is skipped with a warning.
    static TutorialsList FromJson(const nlohmann::json& asset, const std::filesystem::path& folder);
    // Tests: what Load returns instead of the shipped list (none: the shipped one).
    static void SetForTests(std::optional<TutorialsList> list);

    const std::vector<TutorialData>& tutorials() const { return _tutorials; }

private:
    std::vector<TutorialData> _tutorials;
};

}  // namespace cvx
