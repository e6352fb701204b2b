/*
 * Demangles a type's name and strips its namespaces, falling back to the raw name when demangling
 * fails.
 */
#include "foundation/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace cvx {

std::string DemangledShortName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    const auto template_ = full.find('<');
    // Searching back from '<' leaves template arguments whole: "cvx::Box<cvx::Item>" becomes
    // "Box<cvx::Item>", not "Item>".
    const auto colons = full.rfind("::", template_ == std::string::npos ? std::string::npos : template_);
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

}  // namespace cvx
