#pragma once
// The clean-up of elements that no view shows: the candidates, the counts the dialog shows, and
// deleting the marked ones.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/document.hpp"

namespace morvandel {

struct CleanupCandidate {
    Id element;
    bool remove = false;  // false: "Behouden" (keep), true: "Verwijderen" (delete)
    friend bool operator==(const CleanupCandidate&, const CleanupCandidate&) = default;
};

// Every element, in repository order, that has a node in no view of the document; none marked.
std::vector<CleanupCandidate> collect_cleanup_candidates(const Document& document);

// For each listed element, the number of relationships whose source or target it is (one from
// the element to itself counts once).
std::unordered_map<Id, std::size_t, IdHash> count_relationships_of(const Model& model,
                                                                   const std::vector<CleanupCandidate>& candidates);

// "" for 0, "1 relatie", "{} relaties".
std::string relationship_count_label(std::size_t count);

// Deletes the marked candidates that still exist and still stand in no view (the document may
// have changed while the list was open); answers how many were deleted.
std::size_t delete_marked_candidates(Document& document, const std::vector<CleanupCandidate>& candidates);

// "Niets verwijderd.", "1 element verwijderd.", "{} elementen verwijderd.".
std::string cleanup_status(std::size_t deleted);

}  // namespace morvandel
