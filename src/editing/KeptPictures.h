#pragma once
// The composite and thumbnail an image showed at an earlier step of the edit
// history (before it was keyed again or given another background), kept in
// the project's trash under a name of their own ("<file>.v<version>") until
// no kept step shows them. The pictures shown now always carry their plain
// names, beside the image's colour picture (in the project, or in the trash
// with a frame that left the strip). A load removes kept versions with the
// rest of a crash's trash: the description names only the present pictures.
#include <cstdint>
#include <string>

#include "model/ProjectTrash.h"

namespace cvx::KeptPictures {

std::string VersionName(const std::string& file, uint32_t version);

// Keeps the image's present pictures as `version` (hard links, so the
// present ones stay and a new picture written over them in one rename
// leaves these as they were). False, logged, when one could not be kept.
bool Keep(const ProjectTrash& trash, const std::string& imageId, uint32_t version);

// Puts the pictures kept as `to` in place of the present ones, which are
// kept as `from`. A version without a composite (keying off) leaves none.
// The present picture is replaced in one rename: there is always one.
void Swap(const ProjectTrash& trash, const std::string& imageId, uint32_t from, uint32_t to);

// Deletes the pictures kept as `version`, for good.
void Remove(const ProjectTrash& trash, const std::string& imageId, uint32_t version);

}  // namespace cvx::KeptPictures
