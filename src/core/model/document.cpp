#include "core/model/document.hpp"

namespace morvandel {

Document Document::new_default() {
    Document doc;
    doc.model = Model::make("Nieuwe repository");
    doc.diagrams.push_back(Diagram::make("Standaardview"));
    return doc;
}

}  // namespace morvandel
