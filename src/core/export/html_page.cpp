/*
 * Gathers the table rows for the view's nodes and connections into two strings first, resolving
 * each reference through the model, then makes a copy of the SVG that scales with the page, and
 * finally joins these pieces with the fixed markup. Nothing is written to the model or the view,
 * and the result depends on the arguments alone.
 */
#include "core/export/html_page.hpp"

#include "core/text/xml_escape.hpp"

namespace morvandel {

std::string build_html_page(const Model& model, const Diagram& view, std::string_view svg) {
    std::string elements;
    for (const Node& node : view.nodes) {
        const Element* e = model.element(node.element);
        // Nothing removes duplicates: an element placed twice in the view gets two rows.
        if (!e) continue;
        elements += "<tr><td>";
        append_escaped_xml(elements, e->name);
        elements += "</td><td>";
        elements += display_name(e->kind);
        elements += "</td><td>";
        append_escaped_xml(elements, e->documentation);
        elements += "</td></tr>";
    }
    std::string relations;
    for (const Connection& c : view.connections) {
        const Relationship* r = model.relationship(c.relationship);
        if (!r) continue;
        const Element* source = model.element(r->source);
        const Element* target = model.element(r->target);
        relations += "<tr><td>";
        // A missing source or target leaves its cell empty, so the row keeps four cells and stays
        // under the right headings.
        if (source) append_escaped_xml(relations, source->name);
        relations += "</td><td>";
        relations += display_name(r->kind.kind);
        relations += "</td><td>";
        if (target) append_escaped_xml(relations, target->name);
        relations += "</td><td>";
        append_escaped_xml(relations, r->name);
        relations += "</td></tr>";
    }

    std::string figure(svg);
    // Only the first match changes; without one the picture goes in as it came. The five
    // characters replaced include the space, so the new text ends in a space to keep the next
    // attribute apart. As a style, the automatic height overrides a height attribute and keeps the
    // proportions when the width is limited.
    if (const auto at = figure.find("<svg "); at != std::string::npos)
        figure.replace(at, 5, "<svg style=\"max-width:100%;height:auto\" ");

    const std::string view_name = escape_xml(view.name);
    const std::string model_name = escape_xml(model.name);
    std::string page;
    // The 1024 is an allowance for fixed markup and names; longer names merely make the string
    // grow.
    page.reserve(figure.size() + elements.size() + relations.size() + 1024);
    page += "<!doctype html>\n<html lang=\"nl\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + view_name + " \u2013 " + model_name + "</title>\n";
    page += "<style>\n";
    page += "body { font-family: -apple-system, \"Helvetica Neue\", Arial, sans-serif; margin: 2rem; color: #222; }\n";
    page += "figure { margin: 1rem 0; overflow: auto; border: 1px solid #ddd; }\n";
    page += "table { border-collapse: collapse; margin-bottom: 2rem; }\n";
    page += "th, td { text-align: left; padding: 4px 10px; border-bottom: 1px solid #ddd; vertical-align: top; }\n";
    page += "th { background: #f4f4f4; }\n";
    page += "</style>\n</head>\n<body>\n";
    page += "<h1>" + view_name + "</h1>\n";
    page += "<p>Model: " + model_name + "</p>\n";
    // The picture goes in as markup, unescaped, unlike the names.
    page += "<figure>" + figure + "</figure>\n";
    page += "<h2>Elementen</h2>\n";
    page += "<table><tr><th>Naam</th><th>Type</th><th>Documentatie</th></tr>" + elements + "</table>\n";
    page += "<h2>Relaties</h2>\n";
    page += "<table><tr><th>Van</th><th>Relatie</th><th>Naar</th><th>Naam</th></tr>" + relations + "</table>\n";
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace morvandel
