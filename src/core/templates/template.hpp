#pragma once
// View templates: a ready-made arrangement of elements and relationships from which a new view
// is made. The user's own templates are kept in the application state and stored with the
// settings. Their operations are in core/templates/view_templates.hpp.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/model/types.hpp"

namespace morvandel {

struct TemplateElement {
    ElementType kind = ElementType::Resource;
    std::string name;
    Rect rect;
    std::optional<std::uint64_t> parent;  // index into the template's elements; none at the top
    friend bool operator==(const TemplateElement&, const TemplateElement&) = default;
};

struct TemplateRelationship {
    RelationshipType kind;
    std::uint64_t source = 0;  // indices into the template's elements
    std::uint64_t target = 0;
    bool nesting = false;  // shown by nesting the target's node inside the source's node
    Routing routing = Routing::Straight;
    std::vector<Point> bendpoints;
    friend bool operator==(const TemplateRelationship&, const TemplateRelationship&) = default;
};

struct Template {
    std::string name;
    std::string description;
    std::vector<TemplateElement> elements;
    std::vector<TemplateRelationship> relationships;

    static Template make(std::string name, std::string description) {
        return Template{std::move(name), std::move(description), {}, {}};
    }
    friend bool operator==(const Template&, const Template&) = default;
};

}  // namespace morvandel
