#pragma once
// The two constants that head every model file and every whole-document text, and that the
// reader checks.

#include <cstdint>
#include <string_view>

namespace morvandel {

inline constexpr std::string_view FORMAT_NAME = "pellatorn-designer";
// The version written, and the highest version read.
inline constexpr std::uint32_t FORMAT_VERSION = 2;

}  // namespace morvandel
