#pragma once
// The fonts embedded into the program: Ubuntu Light (the canvas's and the exports' face),
// DejaVu Sans (the characters Ubuntu lacks: Hebrew, Arabic, Armenian, Georgian, symbols …)
// and Droid Sans Fallback (Chinese, Japanese, Korean and more), asked in that order.

#include <array>
#include <cstddef>
#include <span>

namespace morvandel {

std::span<const unsigned char> ubuntu_light_font();
std::span<const unsigned char> dejavu_sans_font();
std::span<const unsigned char> wide_coverage_font();

// The three, in the order a character is looked up in them.
inline std::array<std::span<const unsigned char>, 3> embedded_fonts() {
    return {ubuntu_light_font(), dejavu_sans_font(), wide_coverage_font()};
}

}  // namespace morvandel
