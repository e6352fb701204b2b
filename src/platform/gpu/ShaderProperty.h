#pragma once
// Material parameter names resolved to small numeric ids, so that setting a
// parameter every frame compares integers instead of strings. An id stays
// the same for the whole process; unknown names get the next free id.
#include <string>
#include <string_view>

namespace cvx::Shader {

int PropertyToID(std::string_view name);
// The name an id was made from; empty for an id never handed out.
std::string PropertyName(int id);

}  // namespace cvx::Shader
