#pragma once
// The bodies of the two template dialogs: "Nieuwe view uit sjabloon" with its list, description
// and preview, and "View als sjabloon bewaren". They edit the fields they are given and answer
// what the buttons asked for; the caller applies it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/templates/template.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

struct TemplateDialogRequest {
    std::optional<std::size_t> delete_user_template;  // index into the user's templates
    bool create = false;
    bool cancel = false;
};

// Draws the content inside the open dialog "sjablonen". `templates` is the combined list,
// `index` the chosen entry (kept within the list), `name` the view-name field and
// `default_name` what the entry "Lege view" puts in that field.
TemplateDialogRequest show_template_dialog_body(const std::vector<Template>& templates, std::size_t& index,
                                                std::string& name, const std::string& default_name,
                                                const CanvasFonts& fonts);

// Draws a 340 x 240 picture of the view the template would make, scaled down to fit and
// centred, or "Leeg" for a template without content.
void show_template_preview(const Template& tpl, const CanvasFonts& fonts);

enum class SaveTemplateChoice { None, Save, Cancel };

// Draws the content inside the open dialog "sjabloon-bewaren".
SaveTemplateChoice show_save_template_dialog_body(std::string& name, std::string& description,
                                                  const CanvasFonts& fonts);

}  // namespace morvandel
