#pragma once
// The short (unqualified) name of a type, for objects named after it.
#include <string>
#include <typeinfo>

namespace cvx {

std::string DemangledShortName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return DemangledShortName(typeid(T));
}

}  // namespace cvx
