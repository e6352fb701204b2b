#pragma once
// The call site a default argument captures. std::source_location where the
// standard library has it; otherwise (clang 14 over libstdc++ 12, the fuzz
// build) the compiler's builtins, which give the bare function name only.
#include <cstdint>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace cvx {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
struct SourceLocation {
    static constexpr SourceLocation current(const char* function = __builtin_FUNCTION(),
                                            uint_least32_t line = __builtin_LINE()) noexcept {
        SourceLocation here;
        here.m_function = function;
        here.m_line = line;
        return here;
    }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr uint_least32_t line() const noexcept { return m_line; }

private:
    const char* m_function = "";
    uint_least32_t m_line = 0;
};
#endif

}  // namespace cvx
