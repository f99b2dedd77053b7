#include "platform/gui_fonts.hpp"

#include <imgui.h>

#include "core/paint/fonts.hpp"

namespace morvandel {
namespace {

// Latin, punctuation and the euro sign.
const ImWchar kTextRanges[] = {
    0x0020, 0x00FF,  // Basic Latin, Latin-1
    0x0100, 0x024F,  // Latin Extended-A and -B
    0x2000, 0x206F,  // General Punctuation (dashes, quotes, ellipsis)
    0x20AC, 0x20AC,  // euro
    0,
};
// The same ranges plus the symbol blocks the interface uses (arrows, ▾, ⚠, ⌫, ✓ …); merged,
// DejaVu only fills code points Ubuntu does not have.
const ImWchar kSymbolRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x024F, 0x2000, 0x206F, 0x20AC, 0x20AC, 0x2190, 0x21FF,  // Arrows
    0x2200, 0x22FF,                                                                  // Mathematical Operators
    0x2300, 0x23FF,  // Miscellaneous Technical
    0x2500, 0x25FF,  // Box Drawing, Block Elements, Geometric Shapes
    0x2600, 0x26FF,  // Miscellaneous Symbols
    0x2700, 0x27BF,  // Dingbats
    0,
};

}  // namespace

void load_gui_fonts(ImGuiIO& io) {
    auto ubuntu = ubuntu_light_font();
    auto dejavu = dejavu_sans_font();

    ImFontConfig text;
    text.FontDataOwnedByAtlas = false;
    io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(ubuntu.data()), static_cast<int>(ubuntu.size()),
                                   kGuiFontSize, &text, kTextRanges);

    ImFontConfig symbols;
    symbols.FontDataOwnedByAtlas = false;
    symbols.MergeMode = true;
    io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(dejavu.data()), static_cast<int>(dejavu.size()),
                                   kGuiFontSize, &symbols, kSymbolRanges);
}

}  // namespace morvandel
