/*
 * Builds the Dutch hint for the current canvas tool. `tool_hint_text` switches on the tool's tag,
 * reads only the fields that belong to that tag, and puts names and ArchiMate meanings into a
 * sentence with `fill`. For the tools that place a new element, `state.bulk` chooses a text about
 * repeated clicks instead. Nothing in the state is changed.
 */
#include "core/by_notation/tool_hints.hpp"

#include <array>

#include "core/notations/bpmn/bpmn_shapes.hpp"
#include "core/notations/dmn/drd.hpp"
#include "core/notations/erd/erd_model.hpp"

namespace morvandel {
namespace {

// Replaces the first "{}" by `a` and every later one by `b`. Inserted text is not searched again,
// so a name that contains "{}" comes out unchanged. A pattern with a single "{}" ignores `b`.
std::string fill(std::string_view pattern, std::string_view a, std::string_view b = {}) {
    std::string out;
    std::size_t from = 0;
    int n = 0;
    // Each round copies the text up to the braces and then steps over both of them. In "een {} te"
    // the braces are at 4, so "een " is copied and the search goes on from 6.
    for (std::size_t at; (at = pattern.find("{}", from)) != std::string_view::npos; from = at + 2) {
        out.append(pattern.substr(from, at - from));
        out.append(n++ == 0 ? a : b);
    }
    // Adds the rest after the last "{}", or the whole pattern if it holds none.
    out.append(pattern.substr(from));
    return out;
}

}  // namespace

std::string tool_hint_text(const CanvasState& state) {
    using T = CanvasTool::Tag;
    const CanvasTool& tool = state.tool;
    // Shared by the BPMN, ERD, organigram and DMN tools. `PlaceElement` has a bulk text of its
    // own, which also mentions typing the name.
    constexpr std::string_view kBulk = "Bulkmodus: elke klik maakt een nieuwe {}. Esc stopt.";
    switch (tool.tag) {
        case T::Select:
            return "Sleep over het canvas om te selecteren, een element in een ander om te nesten, "
                   "dubbelklik (of F2) om de naam te wijzigen. Dubbelklik op een view-verwijzing opent de "
                   "view. Hoeken: formaat. Scroll: pannen, knijp of ctrl+scroll: zoomen.";
        case T::Pan:
            return "Sleep om het canvas te verschuiven. Esc: terug naar Selecteren.";
        case T::PlaceElement:
            // The bulk test comes first and returns, so the normal text, which explains how to
            // enter bulk mode, is not shown while that mode is on.
            if (state.bulk)
                return fill(
                    "Bulkmodus: elke klik maakt een nieuwe {}; typ de naam en klik voor de volgende. "
                    "Esc stopt.",
                    display_name(tool.element_type));
            return fill(
                "Klik op het canvas (of in een element) om een {} te plaatsen. Esc annuleert; "
                "dubbelklik in het palet voor bulkmodus.",
                display_name(tool.element_type));
        case T::PlaceExisting:
            return "Klik op het canvas om het element in deze view te plaatsen. Esc annuleert.";
        case T::Connect:
            return fill("Sleep van bron naar doel voor een {}-relatie. Esc annuleert.",
                        display_name(tool.relationship));
        case T::ConnectChoose:
            return "Sleep van bron naar doel en kies dan een van de toegestane relaties. Esc annuleert.";
        case T::PlaceBpmn:
            if (state.bulk) return fill(kBulk, bpmn_shape_name(tool.bpmn));
            return fill(
                "Klik op het canvas (of in een pool of lane) om een {} te plaatsen. In ArchiMate: {}.",
                bpmn_shape_name(tool.bpmn), bpmn_shape_meaning(tool.bpmn));
        case T::ConnectBpmn:
            return fill("Sleep van bron naar doel voor een {}. In ArchiMate: {}.", bpmn_flow_label(tool.bpmn_flow),
                        bpmn_flow_meaning(tool.bpmn_flow));
        case T::PlaceErd: {
            // What `flag` means depends on the tag: here true is a table and false a database,
            // while for `PlaceOrganigram` true is a function and false a department. It must be
            // read only after the tag is known.
            const std::string_view name = tool.flag ? "tabel" : "database";
            if (state.bulk) return fill(kBulk, name);
            // The order of the arguments matters: the name fills the first "{}" and the meaning
            // the second.
            return fill(
                "Klik op het canvas (een tabel in een database) om een {} te plaatsen. In ArchiMate: {}.",
                name,
                tool.flag ? "Artifact; realiseert de database (Data Object) eromheen"
                          : "Data Object; de tabellen erin realiseren hem");
        }
        case T::PlaceOrganigram: {
            const std::string_view name = tool.flag ? "functie" : "afdeling";
            if (state.bulk) return fill(kBulk, name);
            return fill(
                "Klik op het canvas, of op een afdeling om er een {} onder te hangen. In ArchiMate: {}.",
                name,
                tool.flag ? "Business Role; assignment vanuit de afdeling erboven"
                          : "Business Actor; composition vanuit de afdeling erboven");
        }
        case T::ConnectErd:
            return fill("Sleep van tabel naar tabel voor een {}. Pas de kardinaliteit aan in Eigenschappen.",
                        erd_relation_hint_name(tool.erd));
        case T::ConnectOrganigram:
            return "Sleep van een afdeling of functie naar de afdeling erboven. In ArchiMate: composition "
                   "(afdeling) of assignment (functie). Esc annuleert.";
        case T::PlaceDmn:
            if (state.bulk) return fill(kBulk, dmn_shape_name(tool.dmn));
            return fill("Klik op het canvas om een {} te plaatsen. In ArchiMate: {}.",
                        dmn_shape_name(tool.dmn), dmn_shape_meaning(tool.dmn));
        case T::ConnectDmn: {
            // Indexed by the numeric value of `tool.drd`, so the entries must stay in the order of
            // that enum and its values within 0 to 3. A new kind of requirement needs an entry
            // here too, as the index is not checked.
            static constexpr std::array<std::string_view, 4> meanings = {
                "Vanuit input data: access (read) van de decision; tussen decisions: flow",
                "Serving: het kennismodel of de service bedient de decision",
                "Realization: de decision of het kennismodel realiseert de requirement; tussen bronnen: "
                "influence",
                "Association",
            };
            return fill("Sleep van bron naar doel voor een {}. In ArchiMate: {}.", display_name(tool.drd),
                        meanings[static_cast<std::size_t>(tool.drd)]);
        }
    }
    // Every case above returns, so this is reached only by a tag value without a case, which gets
    // an empty hint.
    return {};
}

}  // namespace morvandel
