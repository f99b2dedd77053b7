#pragma once
// The inline rename of an element: the existing elements of the same kind it may be merged
// into, the highlight moved with the arrow keys, and what confirming the text does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/document.hpp"

namespace morvandel {

inline constexpr std::size_t kMaxSuggestions = 8;

struct Suggestion {
    Id id;
    std::string name;
    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

// In model order: the other elements of the edited one's kind whose trimmed name is not empty
// and whose lower-cased name contains `query` (lower-cased already; empty matches all).
std::vector<Suggestion> collect_existing_same_kind(const std::vector<Element>& elements,
                                                   const Element& edited, std::string_view query);

// The suggestions shown for the edit text: sorted, at most eight.
std::vector<Suggestion> merge_suggestions(const Model& model, const Element& edited, std::string_view text);

// The highlighted suggestion after this frame's arrow keys, with n suggestions.
std::optional<std::size_t> step_highlight(std::optional<std::size_t> highlighted, std::size_t n, bool down,
                                          bool up);

// Merges the edited element into `existing`, selects that and says so in the status.
void merge_into_existing(CanvasState& state, Document& document, const Id& existing, const Id& edited);

// Confirms a closed rename's text: nothing for an unchanged or empty name, a merge into an
// element of the same kind that already has the name, else the new name.
void apply_rename_text(CanvasState& state, Document& document, const InlineRename& rename);

}  // namespace morvandel
