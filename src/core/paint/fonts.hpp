#pragma once
// The fonts embedded into the program: Ubuntu Light (the canvas's and the exports' face) and
// DejaVu Sans (glyphs Ubuntu lacks, merged into the GUI atlas).

#include <cstddef>
#include <span>

namespace morvandel {

std::span<const unsigned char> ubuntu_light_font();
std::span<const unsigned char> dejavu_sans_font();

}  // namespace morvandel
