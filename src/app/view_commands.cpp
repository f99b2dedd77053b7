/*
 * Picks free default names for views, and adds views to or deletes them from the document. Naming
 * scans the list it is given, so a name is free only until that list changes. Adding returns the
 * new position and leaves opening to the caller; deleting also repairs the current position and
 * the open tabs.
 */
#include "app/view_commands.hpp"

#include <algorithm>

#include "app/app_state.hpp"

namespace morvandel {

std::string unique_view_name(std::span<const Diagram> views, std::string_view base) {
    // n views block at most n numbers, so one of 1..n+1 is free.
    for (std::size_t n = 1;; ++n) {
        // With "View 1" and "View 3" present, base "View" yields "View 2".
        std::string name = std::string(base) + " " + std::to_string(n);
        if (std::none_of(views.begin(), views.end(), [&](const Diagram& v) { return v.name == name; }))
            return name;
    }
}

std::string free_view_name(std::span<const Diagram> views) { return unique_view_name(views, "View"); }

std::string default_view_name(std::span<const Diagram> views, Notation notation) {
    switch (notation) {
        case Notation::ArchiMate:
            return free_view_name(views);
        case Notation::Bpmn:
            return unique_view_name(views, "Proces");
        case Notation::Erd:
            return unique_view_name(views, "ERD");
        case Notation::Organigram:
            return unique_view_name(views, "Organigram");
        case Notation::Dmn:
            return unique_view_name(views, "Beslismodel");
        case Notation::Raci:
            return unique_view_name(views, "RACI");
    }
    // Reached only by a value that matches none of the cases.
    return free_view_name(views);
}

std::size_t AppState::new_view(Notation notation, std::optional<Id> folder) {
    Diagram view = Diagram::make(default_view_name(edit_document().diagrams, notation));
    view.notation = notation;
    view.folder = folder;
    // Appending keeps the positions of the existing views valid.
    edit_document().diagrams.push_back(std::move(view));
    return edit_document().diagrams.size() - 1;
}

void AppState::delete_view(std::size_t index) {
    // The last remaining view is never deleted.
    if (edit_document().diagrams.size() < 2 || index >= edit_document().diagrams.size()) return;
    edit_document().diagrams.erase(edit_document().diagrams.begin() + static_cast<std::ptrdiff_t>(index));
    edit_document().normalize();
    // Deleting view 1 while view 3 is current makes the same view number 2.
    if (index < current_view) --current_view;
    std::erase_if(open_views, [&](const Id& id) { return !edit_document().view_position(id).has_value(); });
    // Matters when the current view was the last one: of three views, position 2 becomes 1.
    current_view = std::min(current_view, edit_document().diagrams.size() - 1);
    // The canvas shows only a view of the current notation: the view that moved into the place,
    // else the last tab of the notation, else the placeholder.
    if (!current_view_is_shown()) open_last_tab_of_notation();
    canvas.clear_selection();
}

}  // namespace morvandel
