#pragma once
// The records of the repository: elements, relationships, folders and their parts.
// Plain data with value semantics; records refer to each other by id only.

#include <optional>
#include <string>
#include <vector>

#include "core/model/id.hpp"
#include "core/model/types.hpp"

namespace morvandel {

struct Column {
    std::string name;
    std::string data_type;
    bool primary_key = false;
    bool not_null = false;
    bool unique = false;
    std::optional<Id> references;

    // The first column of a new table: "id", INTEGER, primary key, not null.
    static Column new_key_column() { return Column{"id", "INTEGER", true, true, false, std::nullopt}; }
    friend bool operator==(const Column&, const Column&) = default;
};

struct Cardinality {
    Multiplicity source = Multiplicity::ExactlyOne;
    Multiplicity target = Multiplicity::ExactlyOne;
    friend bool operator==(const Cardinality&, const Cardinality&) = default;
};

struct Clause {
    std::string label;
    std::string type_ref;
    std::string allowed;  // comma list, highest priority first
    friend bool operator==(const Clause&, const Clause&) = default;
};

struct Rule {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    std::string annotation;
    friend bool operator==(const Rule&, const Rule&) = default;
};

struct DecisionTable {
    HitPolicy hit_policy = HitPolicy::Unique;
    CollectAggregation aggregation = CollectAggregation::List;
    std::vector<Clause> inputs;
    std::vector<Clause> outputs;
    std::vector<Rule> rules;
    friend bool operator==(const DecisionTable&, const DecisionTable&) = default;
};

struct Element {
    Id id;
    ElementType kind = ElementType::BusinessActor;
    std::string name;
    std::string documentation;
    std::optional<Criticality> criticality;
    std::string owner;
    std::optional<double> cost;
    bool or_junction = false;
    std::vector<Column> columns;
    std::optional<DecisionTable> decision_table;

    // A new element with a fresh random id and everything else at its default.
    static Element make(ElementType kind, std::string name) {
        Element e;
        e.id = Id::new_random();
        e.kind = kind;
        e.name = std::move(name);
        return e;
    }
    friend bool operator==(const Element&, const Element&) = default;
};

struct Relationship {
    Id id;
    RelationshipType kind;
    Id source;
    Id target;
    std::string name;
    std::optional<RaciRole> raci;
    std::optional<Cardinality> cardinality;
    // Added by a nesting on the canvas (a task put into a lane, a table into a database), not
    // drawn or chosen by the user: undoing that nesting may take it out again.
    bool made_by_nesting = false;

    static Relationship make(RelationshipType kind, Id source, Id target) {
        Relationship r;
        r.id = Id::new_random();
        r.kind = kind;
        r.source = source;
        r.target = target;
        return r;
    }
    friend bool operator==(const Relationship&, const Relationship&) = default;
};

struct Folder {
    Id id;
    std::string name;
    std::optional<Id> parent;
    friend bool operator==(const Folder&, const Folder&) = default;
};

}  // namespace morvandel
