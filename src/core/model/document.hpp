#pragma once
// One model document: the repository, its views and the folders that organise the views.

#include <optional>
#include <string>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/model/records.hpp"
#include "core/result.hpp"

namespace morvandel {

struct Document {
    Model model;
    std::vector<Diagram> diagrams;
    std::vector<Folder> folders;

    // "Nieuwe repository" with one empty ArchiMate view "Standaardview" and no folders.
    static Document new_default();

    // The position of the first view with the id; none when no view has it.
    std::optional<std::size_t> view_position(const Id& view) const;

    // --- Folders.

    // Appends a folder with a fresh id; neither name nor parent is checked.
    Id add_folder(std::string name, std::optional<Id> parent);
    // "Nieuwe map", else "Nieuwe map 2", "Nieuwe map 3", ...: the first that no folder with
    // the same parent bears.
    std::string new_folder_name(const std::optional<Id>& parent) const;
    // The names from the top-level folder down to the folder, joined with " / "; empty for
    // an unknown folder.
    std::string folder_path(const Id& folder) const;
    // Gives the folder a new parent (none: the top level). Refused (false, nothing changes)
    // when the parent is the folder itself, lies below it or is not a folder, or when the
    // folder does not exist.
    bool move_folder(const Id& folder, const std::optional<Id>& parent);
    // Removes the folder; its views and folders move to its own parent.
    void delete_folder(const Id& folder);

    // --- Repository changes that repair every view; each ends normalised.

    // Removes the element's nodes from every view (nodes nested in them lose parent and
    // nesting), the element, its relationships and column references to it.
    void delete_element(const Id& element);
    // As delete_element for each id in turn, in one pass over the document.
    void delete_elements(const std::vector<Id>& elements);
    // Removes the relationship; its connections go and nodes nested through it lose nesting
    // and parent.
    void delete_relationship(const Id& relationship);
    // Merges `drop` into `keep`: keep takes drop's blank fields, drop's relationships and
    // nodes, and drop disappears. Only elements of one kind merge (so every redirected
    // relationship stays allowed); a merge of two kinds is refused and changes nothing.
    Result<void> merge_elements(const Id& keep, const Id& drop);
    // Makes the RACI letter from performer to activity `role` (none: removes it), leaving at
    // most one RACI relationship between the two.
    Expected<void, RelationshipError> set_raci(const Id& performer, const Id& activity,
                                               std::optional<RaciRole> role);

    // Restores the references of views and folders after anything was removed or read:
    // unique view ids, existing folders without cycles, existing views, elements and
    // relationships, and nestings by a relationship between the node's element and its
    // parent's (a node nested otherwise loses parent and nesting). Never touches the model.
    void normalize();

    friend bool operator==(const Document&, const Document&) = default;
};

}  // namespace morvandel
