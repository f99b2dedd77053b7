#pragma once
// Impact analysis: which elements depend on an element (downstream, "geraakt") and which
// elements it needs (upstream, "nodig"), walked breadth first over the dependency edges that
// the relationships imply; the criticality an element inherits from its most critical
// dependant; the minimum-criticality filter and the summary of one direction.
//
// Pure computation over a model: nothing is changed and nothing is cached between calls.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/analysis/detail.hpp"
#include "core/model/model.hpp"
#include "core/model/types.hpp"

namespace morvandel {

// The dependency category of a relationship, in menu order.
enum class ImpactCategory : std::uint8_t {
    Serving,
    Realization,
    Assignment,
    Composition,
    Aggregation,
    AccessRead,
    AccessWrite,
    TriggeringFlow,
    Influence,
    Association,
};
template <>
struct EnumInfo<ImpactCategory> {
    static constexpr std::array<std::string_view, 10> names{
        "Serving",    "Realization", "Assignment",     "Composition", "Aggregation",
        "AccessRead", "AccessWrite", "TriggeringFlow", "Influence",   "Association"};
    static constexpr std::string_view type_name = "ImpactCategory";
};

// The category of a relationship kind; none for Specialization, which is never followed.
std::optional<ImpactCategory> impact_category(RelationshipType kind);
// "Serving", ..., "Access (lezen)", "Access (schrijven)", "Triggering en Flow", ...
std::string_view label(ImpactCategory category);
// Strong: Serving, Realization, Assignment, Composition and both Access categories.
bool is_strong(ImpactCategory category);

enum class ImpactDirection : std::uint8_t { Downstream, Upstream };
template <>
struct EnumInfo<ImpactDirection> {
    static constexpr std::array<std::string_view, 2> names{"Downstream", "Upstream"};
    static constexpr std::string_view type_name = "ImpactDirection";
};
// "Downstream" or "Upstream".
std::string_view name(ImpactDirection direction);
// "Downstream (geraakt)" or "Upstream (nodig)".
std::string_view direction_heading(ImpactDirection direction);

struct ImpactCategoryFlag {
    ImpactCategory category = ImpactCategory::Serving;
    bool enabled = false;
    friend bool operator==(const ImpactCategoryFlag&, const ImpactCategoryFlag&) = default;
};

// The ten categories in declaration order, Serving to AccessWrite on, the rest off.
std::vector<ImpactCategoryFlag> default_impact_categories();

// Which categories are followed and how far. A default-made value holds the defaults.
struct ImpactSettings {
    // A category is on when any pair of it has its flag set; the order is the menu's.
    std::vector<ImpactCategoryFlag> categories = default_impact_categories();
    std::uint32_t max_depth = 3;

    bool enabled(ImpactCategory category) const;
    friend bool operator==(const ImpactSettings&, const ImpactSettings&) = default;
};

// One reached element.
struct ImpactResult {
    std::vector<Id> path;  // from the start to this element, both included
    Id element;
    std::uint32_t step = 0;  // edges on the first path found; 1 is a direct neighbour
    Id via;                  // the element it was first reached from
    Id relationship;         // the relationship of that first edge
    std::uint64_t path_count = 1;
    ImpactCategory category = ImpactCategory::Serving;
    friend bool operator==(const ImpactResult&, const ImpactResult&) = default;
};

struct ImpactSection {
    ImpactDirection direction = ImpactDirection::Downstream;
    std::vector<ImpactResult> results;  // in walk order
};

struct InheritedCriticality {
    Criticality criticality = Criticality::None;
    std::vector<Id> path;  // from the element to the critical dependant, both included
    friend bool operator==(const InheritedCriticality&, const InheritedCriticality&) = default;
};

struct ImpactSummary {
    std::size_t element_count = 0;  // results, those of missing elements included
    std::optional<Criticality> highest;
    // Highest set criticality first, down to "geen", the unset entry last.
    std::vector<std::pair<std::optional<Criticality>, std::size_t>> criticality_counts;
    // Named owners (trimmed) before the entry without owner (the empty text); then by count,
    // largest first; then by the owner's bytes.
    std::vector<std::pair<std::string, std::size_t>> owner_counts;
    double total_cost = 0;
    std::size_t without_cost = 0;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// "onbekend" for unset, else the criticality word.
std::string_view criticality_label(std::optional<Criticality> c);
// "geen", "beperkt", "gemiddeld", "hoog", "extreem".
std::string_view criticality_word(Criticality c);
Rgb criticality_colour(Criticality c);

// The minimum-criticality filter value that lets everything pass ("alles").
inline constexpr std::uint8_t kAllCriticalities = 255;

// The dependency edges of a relationship list under one settings value, indexed by element
// in both directions. Build it once (per frame) and walk it as often as needed: walking
// costs only what the walk reaches. It refers to the relationships it was built from (and
// to the model's elements, when built from a model), which must outlive it unchanged.
// Walks reuse scratch space inside it, so one graph serves one thread.
class DependencyGraph {
public:
    // Edges only; elements are not looked up (inherited criticality needs a model).
    DependencyGraph(std::span<const Relationship> relationships, const ImpactSettings& settings);
    // Edges of the model's relationships, and the elements to look criticalities up in.
    DependencyGraph(const Model& model, const ImpactSettings& settings);

    const ImpactSettings& settings() const { return settings_; }

    // The breadth-first walk from `start` up to the settings' depth; results in walk order.
    std::vector<ImpactResult> trace(const Id& start, ImpactDirection direction) const;

    // The most critical dependant of the element (downstream) that is more critical than
    // the element itself; none when the element is not in the model or nothing qualifies.
    std::optional<InheritedCriticality> inherited_criticality(const Id& element) const;

private:
    struct Edge {
        std::uint32_t neighbour;
        std::uint32_t relationship;
        ImpactCategory category;
    };
    struct Visit {
        std::uint32_t slot;
        std::uint32_t parent;  // visit index, kNone for the start
        std::uint32_t step;
        std::uint32_t relationship;
        std::uint64_t path_count;
        ImpactCategory category;
    };

    void build(std::span<const Element> elements, std::span<const Relationship> relationships);
    // Fills walk_ with the visits in walk order (the start excluded); false when the start
    // has no edges at all.
    bool walk(const Id& start, ImpactDirection direction) const;
    std::vector<Id> path_of(std::uint32_t visit, const Id& start) const;

    ImpactSettings settings_;
    std::span<const Relationship> relationships_;
    std::span<const Element> elements_;
    analysis_detail::IdSlots slots_;
    std::vector<std::uint32_t> element_of_slot_;  // position in elements_, or kNone
    // Per direction: edges out of slot s are edges_[d][offsets_[d][s] .. offsets_[d][s + 1]).
    std::array<std::vector<std::uint32_t>, 2> offsets_;
    std::array<std::vector<Edge>, 2> edges_;

    mutable std::vector<Visit> walk_;
    mutable std::vector<std::uint32_t> seen_stamp_;  // per slot: walk number when reached
    mutable std::vector<std::uint32_t> seen_visit_;  // per slot: visit index when reached
    mutable std::uint32_t stamp_ = 0;
};

// The walk over the relationships (in model order) from `start`; it looks at relationships
// only and does not check that any element exists.
std::vector<ImpactResult> trace_impact(std::span<const Relationship> relationships, const Id& start,
                                       ImpactDirection direction, const ImpactSettings& settings);

std::optional<InheritedCriticality> find_inherited_criticality(const Model& model, const Id& element,
                                                               const ImpactSettings& settings);

// `minimum`: a Criticality value, or kAllCriticalities. With a minimum, only results whose
// element exists and has a criticality at or above it are kept, in their order.
std::vector<ImpactResult> filter_by_min_criticality(std::span<const ImpactResult> results, const Model& model,
                                                    std::uint8_t minimum);

// The results of that step, in walk order.
std::vector<const ImpactResult*> collect_results_at_step(std::span<const ImpactResult> results,
                                                         std::uint32_t step);

// The names, as stored, of the path's elements that exist, in path order.
std::vector<std::string> collect_path_names(const Model& model, std::span<const Id> path);

ImpactSummary summarize_impact(const Model& model, std::span<const ImpactResult> results);

}  // namespace morvandel
