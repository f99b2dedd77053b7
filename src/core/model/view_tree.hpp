#pragma once
// The folder tree of the Views pane without pixels: the sub-folders and views of each level in
// the order they are listed, the folders a folder or view may be moved into, and the chain of
// folders to unfold above a folder.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/document.hpp"

namespace morvandel {

// One level of the tree: positions into the document's folders and views.
struct ViewTreeLevel {
    std::vector<std::size_t> folders;
    std::vector<std::size_t> views;
};

// Every level of the document's tree, built in one pass. Folders are shared by all notations;
// a level lists only the views of the given notation. Both lists are sorted by name compared
// in lower case, equal lower-case names keeping the document's order.
class ViewTree {
public:
    ViewTree(const Document& doc, Notation notation);

    // The level inside a folder (none: the top level); empty for a folder without content.
    const ViewTreeLevel& level(const std::optional<Id>& folder) const;

private:
    ViewTreeLevel top_;
    std::unordered_map<Id, ViewTreeLevel, IdHash> inside_;
    ViewTreeLevel empty_;
};

// The position of the first folder with each id.
using FolderPositions = std::unordered_map<Id, std::size_t, IdHash>;
FolderPositions folder_positions(const std::vector<Folder>& folders);

// A path names at most this many folders: the path of a folder nested deeper starts with
// "… / " followed by the names of its nearest ancestors.
constexpr std::size_t kPathFolders = 24;

// `Document::folder_path` with the positions from folder_positions(): the names from the
// top-level folder (or, deeper than kPathFolders, from "…") down to the folder, joined with
// " / "; empty for an unknown folder. A cycle ends after as many links as there are folders.
std::string folder_path(const std::vector<Folder>& folders, const Id& folder, const FolderPositions& positions);

// A folder a view or folder may be moved into, with its path as folder_path() gives.
struct MoveTarget {
    Id folder;
    std::string path;
    friend bool operator==(const MoveTarget&, const MoveTarget&) = default;
};

// Every folder in the document's folder order with its path, except, when a folder is being
// moved, that folder and every folder below it. A parent chain is followed for at most as many
// steps as there are folders plus one, so a cycle ends the walk.
std::vector<MoveTarget> list_move_targets(const std::vector<Folder>& folders, const std::optional<Id>& moved);

// Sorts targets stably by path compared in lower case.
void sort_move_targets(std::vector<MoveTarget>& targets);

// The folder followed by its ancestors, nearest first; empty for none. The walk stops at a
// folder without parent or with an id that is not a folder (that id is still listed), and
// after as many folders as the document has plus one.
std::vector<Id> folder_and_ancestors(const Document& doc, const std::optional<Id>& start);

}  // namespace morvandel
