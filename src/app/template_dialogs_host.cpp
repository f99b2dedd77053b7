// The two template dialogs: "sjablonen" makes a new view from a template, "sjabloon-bewaren"
// keeps a view as one of the user's templates.
#include <utility>

#include "app/app_state.hpp"
#include "app/view_commands.hpp"
#include "core/templates/view_templates.hpp"
#include "core/text/unicode.hpp"
#include "ui/templates/template_dialogs.hpp"

namespace morvandel {

// Does nothing until a proposed name is set, so that optional is also the dialog's open flag. The
// body only reports a request, which is carried out after the modal has ended.
void AppState::show_template_dialog() {
    if (!template_dialog_name) return;
    const std::vector<Template> templates = all_templates(user_templates);
    // The index outlives the frame while the list can shrink: with 4 templates left, an index of 6
    // becomes 3.
    template_dialog_index = std::min(template_dialog_index, templates.size() - 1);
    const std::string default_name = free_view_name(document().diagrams);

    TemplateDialogRequest request;
    if (modals.begin("sjablonen"))
        request = show_template_dialog_body(templates, template_dialog_index, *template_dialog_name, default_name,
                                            canvas_fonts);
    modals.end();

    // This index counts within the user's own templates, not within the combined list shown.
    if (request.delete_user_template && *request.delete_user_template < user_templates.size()) {
        user_templates.erase(user_templates.begin() + static_cast<std::ptrdiff_t>(*request.delete_user_template));
        template_dialog_index = 0;
    }
    if (request.create) {
        std::string name(trim_white_space(*template_dialog_name));
        // A name of nothing but white space falls back to a free default name.
        if (name.empty()) name = free_view_name(edit_document().diagrams);
        // The list of this frame: a deletion above changed only the user's list.
        const std::vector<Template> current = all_templates(user_templates);
        const Template& chosen = current[std::min(template_dialog_index, current.size() - 1)];
        const std::size_t index = create_view_from_template(chosen, edit_document(), name);
        // Closes the dialog; `name` is a copy of its own, so it outlives the reset.
        template_dialog_name.reset();
        open_view(index);
    } else if (request.cancel) {
        template_dialog_name.reset();
    }
}

void AppState::show_save_template_dialog() {
    if (!save_template_dialog) return;
    SaveTemplateChoice choice = SaveTemplateChoice::None;
    if (modals.begin("sjabloon-bewaren"))
        choice = show_save_template_dialog_body(save_template_dialog->name, save_template_dialog->description,
                                                canvas_fonts);
    modals.end();
    if (choice == SaveTemplateChoice::Cancel) save_template_dialog.reset();
    // Both None and Cancel end here; only a confirmed save goes on.
    if (choice != SaveTemplateChoice::Save) return;

    // The fields are moved out first, because the reset destroys the strings they live in.
    const SaveTemplateDialog fields = std::move(*save_template_dialog);
    save_template_dialog.reset();
    // The view the dialog was opened for; it may have gone (undo, another model) meanwhile.
    const std::optional<std::size_t> view = edit_document().view_position(fields.view);
    if (!view) {
        canvas.status = "De view bestaat niet meer: het sjabloon is niet bewaard.";
        return;
    }
    Template tpl = template_from_view(edit_document(), edit_document().diagrams[*view], fields.name, fields.description);
    // Must precede the push below, or the new template would be removed along with its namesakes.
    remove_templates_named(user_templates, tpl.name);
    // The status is composed before the move below takes the name out of `tpl`.
    canvas.status = "Sjabloon \"" + tpl.name + "\" bewaard.";
    user_templates.push_back(std::move(tpl));
}

}  // namespace morvandel
