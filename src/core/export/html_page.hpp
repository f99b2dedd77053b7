#pragma once
// The HTML page of a view: its picture and tables of its elements and relations.

#include <string>
#include <string_view>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// One page, line by line: the view and model names as title and headings, the SVG inside a
// figure, then a row per node whose element exists (name, type, documentation) and a row
// per connection whose relationship exists (source name, kind, target name, name). Every
// name and text is escaped. Cannot fail.
std::string build_html_page(const Model& model, const Diagram& view, std::string_view svg);

}  // namespace morvandel
