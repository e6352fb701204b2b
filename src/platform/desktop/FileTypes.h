#pragma once
// File types as the file picker filters by them: MIME types
// ("application/zip", "image/*") or extensions (".zip"), and the name
// patterns choosers match files with.
#include <string>
#include <string_view>
#include <vector>

namespace cvx::FileTypes {

// "zip", ".zip" or "ZIP" → the MIME type of that extension
// ("application/zip"); an extension without a known type gives ".ext" in
// lower case; one that is not 1 to 16 letters and digits gives empty.
std::string ConvertExtensionToFileType(std::string_view extension);

// The name patterns of the file types, each extension in lower and upper
// case ({"*.zip", "*.ZIP"}), without repeats, in the order given. Unknown
// MIME types and malformed entries add nothing, so no pattern comes out
// that could break a chooser's filter syntax; "*/*" adds nothing either.
std::vector<std::string> Patterns(const std::vector<std::string>& fileTypes);

// A short name for the filter ("ZIP archives", "Pictures").
std::string Description(const std::vector<std::string>& fileTypes);

}  // namespace cvx::FileTypes
