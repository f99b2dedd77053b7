#pragma once
// The ArchiMate Exchange Format writer: the whole repository, or one view of
// it, as the text of an exchange file that follows the ArchiMate 3.1 model
// exchange schema.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/document.hpp"
#include "core/model/geometry.hpp"
#include "core/model/id.hpp"
#include "core/model/records.hpp"
#include "core/text/xml_escape.hpp"

namespace morvandel {

struct AmeffPropertyDefinition {
    std::string_view identifier;
    std::string_view name;
    std::string_view type;
};

// The property definitions the writer may use, in the order they are written;
// the reader recognises them by name.
inline constexpr std::array<AmeffPropertyDefinition, 4> kAmeffPropertyDefinitions = {{
    {"propid-kriticiteit", "Kriticiteit", "string"},
    {"propid-eigenaar", "Eigenaar", "string"},
    {"propid-kosten", "Kosten", "number"},
    {"propid-raci", "RACI", "string"},
}};

// The text of an exchange file. With no view, the whole repository: every
// element and relationship, every view, and the folders as organisations when
// there are any. With a view position, only that view, the elements with a node
// in it and the relationships with a connection in it or expressing one of its
// nestings (a position past the end gives a file without elements,
// relationships or views; without any view the views section is left out, as
// the schema wants at least one). A relationship is written only when both its
// ends are written, and a connection only when its relationship and both end
// nodes are. The same document and scope always give the same text.
std::string write_ameff(const Document& document, std::optional<std::size_t> view);

// "id-" and the id's hyphenated form.
std::string format_ameff_id(const Id& id);
// "id-n{view position}-{element id}".
std::string format_ameff_node_id(std::size_t view_position, const Id& element);

// The element's properties as (definition identifier, value): criticality as
// its Dutch word, the owner without white space at either end when not blank,
// a finite cost as its shortest plain decimal text.
std::vector<std::pair<std::string_view, std::string>> list_ameff_properties(const Element& element);

// The smallest x and y over the view's node rectangles and stored bend points,
// starting from (0, 0).
Point find_view_content_min(const Diagram& view);

}  // namespace morvandel
