/*
 * Supplies the Dutch wording for the canvas tools: the names and ArchiMate meanings of the BPMN
 * and DMN shapes, the ERD relation labels and the hint for the current tool. The shape tables and
 * label arrays are indexed by enum value, so their order has to follow the enums. The hint is
 * chosen by the tool's tag, and `fill` puts the names and meanings into the pattern's {} slots.
 * Nothing is remembered between calls: the hint depends only on the tool and the bulk flag.
 */
#include "core/canvas/tool_hints.hpp"

#include <array>

namespace morvandel {
namespace {

// A table row. If a table is given fewer rows than its declared size, the rest become empty
// strings without a compile error, so the row count needs checking by hand when a kind is added.
struct NameMeaning {
    std::string_view name;
    std::string_view meaning;
};

// The meanings that several shapes have in common are named once, so that a change of wording
// reaches all their rows; the group and annotation texts serve both the BPMN and the DMN table.
constexpr std::string_view kTask = "Process; toegewezen aan de Role of Actor eromheen";
constexpr std::string_view kAutomated = "Process; toe te wijzen aan een Application Component";
constexpr std::string_view kEvent = "Event; triggering naar of vanuit een Process";
constexpr std::string_view kGroup = "Grouping; aggregation van wat erin staat";
constexpr std::string_view kAnnotation = "Notitie in de view (niet in de repository)";

// In BpmnKind order.
constexpr std::array<NameMeaning, 20> kBpmn = {{
    {"Pool", "Business Actor; toegewezen aan de processen erin"},
    {"Lane", "Role; toegewezen aan de activiteiten erin"},
    {"Task", kTask},
    {"User task", kTask},
    {"Manual task", kTask},
    {"Service task", kAutomated},
    {"Script task", kAutomated},
    {"Sub-process", "Process; composition van de activiteiten erin"},
    {"Call activity", "Process (hergebruik): geef hem de naam van een bestaand proces"},
    {"Start event", kEvent},
    {"Intermediate event", kEvent},
    {"End event", kEvent},
    {"Exclusive gateway (XOR)", "Or-junction"},
    {"Parallel gateway (AND)", "And-junction"},
    {"Inclusive gateway (OR)", "Or-junction"},
    {"Data object", "Business Object; access (read/write)"},
    {"Data store", "Data Object; access"},
    {"Message", "Business Object; associatie met de message flow"},
    {"Group", kGroup},
    {"Text annotation", kAnnotation},
}};

// In DmnKind order.
constexpr std::array<NameMeaning, 7> kDmn = {{
    {"Decision", "Process (of Function, te kiezen in Eigenschappen); de beslistabel hoort bij het element"},
    {"Input data", "Business Object; de decision leest het (access read)"},
    {"Business knowledge model", "Function; serving naar de decisions die hem gebruiken"},
    {"Knowledge source", "Requirement (ArchiMate 4 kent geen Constraint meer); de decision realiseert hem"},
    {"Decision service", "Service; gerealiseerd door de decisions erin"},
    {"Group", kGroup},
    {"Text annotation", kAnnotation},
}};

// Puts `a` in the first {} and `b` in each later one. For example "een {}. In ArchiMate: {}." with
// "Lane" and "Role" becomes "een Lane. In ArchiMate: Role." A pattern with a second slot needs
// `b`, as the default leaves that slot blank.
std::string fill(std::string_view pattern, std::string_view a, std::string_view b = {}) {
    std::string out;
    std::size_t from = 0;
    int n = 0;
    // The search runs over the pattern only and steps past the two characters of each {}, so
    // braces inside an inserted text are not replaced in their turn.
    for (std::size_t at; (at = pattern.find("{}", from)) != std::string_view::npos; from = at + 2) {
        out.append(pattern.substr(from, at - from));
        out.append(n++ == 0 ? a : b);
    }
    // Adds what follows the last slot; a pattern without slots comes back whole.
    out.append(pattern.substr(from));
    return out;
}

}  // namespace

// This lookup and the three below are unchecked, so a kind beyond the end of its table would read
// outside it. The views returned point at string literals and stay valid for the whole run.
std::string_view bpmn_shape_name(BpmnKind kind) { return kBpmn[index_of(kind)].name; }
std::string_view bpmn_shape_meaning(BpmnKind kind) { return kBpmn[index_of(kind)].meaning; }
std::string_view dmn_shape_name(DmnKind kind) { return kDmn[index_of(kind)].name; }
std::string_view dmn_shape_meaning(DmnKind kind) { return kDmn[index_of(kind)].meaning; }

std::string_view erd_relation_label(ErdCardinalityPreset preset) {
    // Indexed by the preset's numeric value: 0 is 1 : 1, 1 is 1 : N and 2 is N : M.
    // `erd_relation_hint_name` relies on the same order.
    static constexpr std::array<std::string_view, 3> labels = {"Relatie 1 : 1", "Relatie 1 : N", "Relatie N : M"};
    return labels[static_cast<std::size_t>(preset)];
}

// The same names in lower case, because the hint uses them in the middle of a sentence: "voor een
// relatie 1 : N."
std::string_view erd_relation_hint_name(ErdCardinalityPreset preset) {
    static constexpr std::array<std::string_view, 3> names = {"relatie 1 : 1", "relatie 1 : N", "relatie N : M"};
    return names[static_cast<std::size_t>(preset)];
}

std::string tool_hint_text(const CanvasState& state) {
    using T = CanvasTool::Tag;
    const CanvasTool& tool = state.tool;
    // The bulk hint for BPMN, ERD, organigram and DMN shapes. ArchiMate elements have their own,
    // which also tells the user to type the name between clicks.
    constexpr std::string_view kBulk = "Bulkmodus: elke klik maakt een nieuwe {}. Esc stopt.";
    switch (tool.tag) {
        case T::Select:
            // The adjacent literals are joined into one string, so each piece has to keep its
            // trailing space or two words run together.
            return "Sleep over het canvas om te selecteren, een element in een ander om te nesten, "
                   "dubbelklik (of F2) om de naam te wijzigen. Dubbelklik op een view-verwijzing opent de "
                   "view. Hoeken: formaat. Scroll: pannen, knijp of ctrl+scroll: zoomen.";
        case T::Pan:
            return "Sleep om het canvas te verschuiven. Esc: terug naar Selecteren.";
        case T::PlaceElement:
            // The bulk flag matters only to the placing tools that create something new; placing
            // an existing element and the connecting tools ignore it.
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
            // A user task in bulk mode gives "Bulkmodus: elke klik maakt een nieuwe User task. Esc
            // stopt."; the ArchiMate meaning appears only outside bulk mode.
            if (state.bulk) return fill(kBulk, bpmn_shape_name(tool.bpmn));
            return fill(
                "Klik op het canvas (of in een pool of lane) om een {} te plaatsen. In ArchiMate: {}.",
                bpmn_shape_name(tool.bpmn), bpmn_shape_meaning(tool.bpmn));
        case T::ConnectBpmn:
            return fill("Sleep van bron naar doel voor een {}. In ArchiMate: {}.", bpmn_flow_label(tool.bpmn_flow),
                        bpmn_flow_meaning(tool.bpmn_flow));
        case T::PlaceErd: {
            // The flag's meaning depends on the tag: here true is a table, under PlaceOrganigram
            // it is a function. The name and the meaning below must both read it the same way.
            const std::string_view name = tool.flag ? "tabel" : "database";
            if (state.bulk) return fill(kBulk, name);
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
            // In DrdRequirementKind order, one text for each of four kinds; a fifth kind would
            // need its text here before it can be looked up.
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
    // Reached only by a tag without a case. The switch has no default, so compilers that warn
    // about unhandled enum values can point out a tag added later.
    return {};
}

}  // namespace morvandel
