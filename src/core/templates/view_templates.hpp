#pragma once
// The built-in view templates, the combined list the template dialog shows, and the two
// conversions between templates and views.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.hpp"
#include "core/paint/view_parts.hpp"
#include "core/templates/template.hpp"

namespace morvandel {

// The number of built-in templates: positions below it in the combined list are built in.
inline constexpr std::size_t kBuiltinTemplateCount = 7;

// The seven built-in templates, "Lege view" first, built afresh at every call.
std::vector<Template> builtin_templates();
// The built-in templates followed by copies of the user's templates, in their order.
std::vector<Template> all_templates(const std::vector<Template>& user_templates);
// Removes every user template whose name equals the text exactly (letter case included).
void remove_templates_named(std::vector<Template>& user_templates, std::string_view name);

// Appends a new ArchiMate view with the name, made from the template with new elements,
// relationships, nodes and connections of its own, and answers its index. Relationships the
// rules refuse and indices out of range are skipped; a node stays nested only when its
// parent's nesting relationship was made, and a parent that would close a cycle is dropped.
std::size_t create_view_from_template(const Template& tpl, Document& document, const std::string& name);

// Captures the view's nodes and connections as a template named and described by the
// texts (trimmed at both ends). Connections whose relationship or ends are missing are left
// out.
Template template_from_view(const Document& document, const Diagram& view, std::string_view name,
                            std::string_view description);

// Where a template's preview draws a view with these content bounds into the area: scaled
// to fit the area less 12 on every side, never enlarged, and centred.
ViewTransform template_preview_transform(const Rect& area, const Rect& bounds);

}  // namespace morvandel
