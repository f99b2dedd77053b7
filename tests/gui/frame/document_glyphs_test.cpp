// The document's letters reach the font atlas: all of them when a document is opened, and after
// an edit, an undo or a redo those of what changed. Documentation texts are drawn by no pane
// while their element is not selected, so only the document's text can bring their letters.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"
#include "ui/atlas_glyphs.hpp"

namespace morvandel::testing {
namespace {

AtlasGlyphs& glyphs() { return atlas_glyphs(*ImGui::GetIO().Fonts); }

// A glyph record made anew knows only the interface's characters, as one that never saw the
// texts an undo or a redo brings back.
AtlasGlyphs& fresh_glyphs() {
    forget_atlas_glyphs(*ImGui::GetIO().Fonts);
    return glyphs();
}

TEST(DocumentGlyphs, OpenedEditedUndoneAndRedoneLettersReachTheAtlas) {
    GuiHarness h;
    DocumentBuilder b;
    b.view("Hoofdview");
    b.element(ElementType::BusinessActor, "Klant", "Ωμέγα");
    const Id second = b.element(ElementType::Service, "Dienst");
    h.app().install_document(b.doc, std::nullopt);
    h.frames(2);
    EXPECT_TRUE(glyphs().wanted(U'Ω')) << "opened";

    AppState& app = h.app();
    auto document = [&](const Id& id, const char* text) {
        app.edit_document().model.element_mut(id)->documentation = text;
        h.press_key(GLFW_KEY_A);
        h.frames(4);
    };
    auto command = [&](int mods) {
        h.press_key(GLFW_KEY_Z, mods);
        h.frames(4);
    };

    // Only the changed part is read: the Greek elsewhere in the text is not noted again.
    fresh_glyphs();
    document(second, "שלום");
    EXPECT_TRUE(glyphs().wanted(U'ש')) << "edited";
    EXPECT_FALSE(glyphs().wanted(U'Ω')) << "edited";

    document(second, "中文");
    document(second, "leeg");
    fresh_glyphs();
    command(GLFW_MOD_CONTROL);
    EXPECT_TRUE(glyphs().wanted(U'中')) << "undone";
    command(GLFW_MOD_CONTROL);
    EXPECT_TRUE(glyphs().wanted(U'ש')) << "undone twice";
    fresh_glyphs();
    command(GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    EXPECT_TRUE(glyphs().wanted(U'中')) << "redone";
}

}  // namespace
}  // namespace morvandel::testing
