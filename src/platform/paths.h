#pragma once
// Paths as texts: the host hands over Windows paths (backslashes); the standalone host on Linux
// uses slashes. Both separators are recognised.

#include <string>
#include <string_view>

namespace zeta {

// The part after the last separator; the whole text when it has none.
std::string FileNameOf(std::string_view path);

}  // namespace zeta
