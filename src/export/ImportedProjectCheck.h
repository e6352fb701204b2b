#pragma once
// Every id in an imported "project.json" becomes a file name: each goes
// through the store's id rule before anything of the project is used.
#include <optional>
#include <string>

#include "platform/serialization/StoredReader.h"

namespace cvx {

// What is unsafe (which id, where), or none when every id is safe. A frame
// without an image id counts as unsafe too; an empty project id does not
// (a new one is given).
std::optional<std::string> FindUnsafeStoredId(const RecordView& project);

}  // namespace cvx
