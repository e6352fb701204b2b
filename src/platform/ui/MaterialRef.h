#pragma once
// A material a graphic is drawn with. The GPU layer owns what it points to
// and reads it back by its own type; none means the plain UI material.
#include <memory>

namespace cvx {

struct MaterialRef {
    std::shared_ptr<void> object;
    explicit operator bool() const { return static_cast<bool>(object); }
    friend bool operator==(const MaterialRef& a, const MaterialRef& b) { return a.object == b.object; }
};

}  // namespace cvx
