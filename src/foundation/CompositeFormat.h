#pragma once
// Composite formats: "{0}", "{1}", ... stand for the values in order, "{{"
// and "}}" for literal braces. An item may carry an alignment ("{0,5}" pads
// to the right, "{0,-5}" to the left); a format part ("{0:0.00}") is
// accepted and ignored, the values being text already.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cvx {

// The filled-in text; none when the format is malformed (an unmatched brace,
// an index without a value, a bad item).
std::optional<std::string> FormatComposite(std::string_view format, std::span<const std::string> values);

}  // namespace cvx
