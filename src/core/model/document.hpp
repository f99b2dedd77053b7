#pragma once
// One model document: the repository, its views and the folders that organise the views.

#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/model/records.hpp"

namespace morvandel {

struct Document {
    Model model;
    std::vector<Diagram> diagrams;
    std::vector<Folder> folders;

    // "Nieuwe repository" with one empty ArchiMate view "Standaardview" and no folders.
    static Document new_default();

    friend bool operator==(const Document&, const Document&) = default;
};

}  // namespace morvandel
