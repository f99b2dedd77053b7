#pragma once
// A document for the view exports: the sample ArchiMate view and BPMN process, an ERD, an
// organigram and a DMN view (the views of every notation that has pictures), then a RACI
// view, an empty view and two more views in nested folders, one named with " / ".

#include <utility>

#include "support/sample_views.hpp"

namespace morvandel::samples {

inline Document export_document() {
    SampleBuilder b;
    b.doc = sample_document();
    b.doc.model.name = "Gemeente & co";
    b.doc.diagrams.reserve(b.doc.diagrams.size() + 8);  // the builder points into the list

    b.start_view("Gegevens", Notation::Erd);
    const Id klant = b.node(ElementType::DataObject, 20, 20, 180, 100, "Klant");
    const Id order = b.node(ElementType::DataObject, 320, 20, 180, 100, "Bestelling");
    b.connect(RelationshipKind::Association, klant, order, Routing::Orthogonal);

    b.start_view("Organisatie", Notation::Organigram);
    const Id top = b.node(ElementType::BusinessActor, 200, 20, 160, 60, "Directie");
    const Id unit = b.node(ElementType::BusinessActor, 40, 140, 160, 60, "Burgerzaken");
    const Id lead = b.node(ElementType::Role, 360, 140, 160, 60, "Teamleider");
    b.connect(RelationshipKind::Composition, top, unit);
    b.connect(RelationshipKind::Assignment, top, lead);

    b.start_view("Beslissingen", Notation::Dmn);
    const Id decision = b.node(ElementType::Process, 20, 20, 160, 70, "Toekennen?");
    const Id input = b.node(ElementType::BusinessObject, 260, 20, 160, 70, "Aanvraag");
    b.view->nodes[0].dmn = DmnKind::Decision;
    b.view->nodes[1].dmn = DmnKind::InputData;
    b.connect(RelationshipKind::Serving, input, decision);

    b.start_view("Wie doet wat", Notation::Raci);
    b.node(ElementType::Role, 20, 20, 140, 60, "Baliemedewerker");
    b.start_view("Leeg", Notation::ArchiMate);

    const Id klanten = b.doc.add_folder("Klanten", std::nullopt);
    const Id archief = b.doc.add_folder("Archief", klanten);
    const Id ab = b.doc.add_folder("A / B", std::nullopt);
    b.start_view("Proces", Notation::ArchiMate).folder = archief;
    b.node(ElementType::Process, 20, 20, 140, 60, "Oud proces");
    b.start_view("Proces", Notation::ArchiMate).folder = archief;
    b.node(ElementType::Process, 20, 20, 140, 60, "Nieuw proces");
    b.start_view("Gedeeld", Notation::ArchiMate).folder = ab;
    b.node(ElementType::ApplicationComponent, 20, 20, 140, 60, "Zaaksysteem");
    return std::move(b.doc);
}

}  // namespace morvandel::samples
