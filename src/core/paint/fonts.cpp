/*
 * Gives access to three fonts linked into the program as raw bytes, each as a span over the bytes
 * between a start and an end symbol. The spans own nothing and copy nothing.
 */
#include "core/paint/fonts.hpp"

extern "C" {
// C linkage keeps these names unmangled, so they must match the symbols that define the data
// exactly.
extern const unsigned char morvandel_font_ubuntu_light[];
extern const unsigned char morvandel_font_ubuntu_light_end[];
extern const unsigned char morvandel_font_dejavu_sans[];
extern const unsigned char morvandel_font_dejavu_sans_end[];
extern const unsigned char morvandel_font_wide_coverage[];
extern const unsigned char morvandel_font_wide_coverage_end[];
}

namespace morvandel {

std::span<const unsigned char> ubuntu_light_font() {
    // The end symbol marks the position just past the last byte, so the difference is the size.
    return {morvandel_font_ubuntu_light,
            static_cast<std::size_t>(morvandel_font_ubuntu_light_end - morvandel_font_ubuntu_light)};
}

std::span<const unsigned char> dejavu_sans_font() {
    return {morvandel_font_dejavu_sans,
            static_cast<std::size_t>(morvandel_font_dejavu_sans_end - morvandel_font_dejavu_sans)};
}

std::span<const unsigned char> wide_coverage_font() {
    return {morvandel_font_wide_coverage,
            static_cast<std::size_t>(morvandel_font_wide_coverage_end - morvandel_font_wide_coverage)};
}

}  // namespace morvandel
