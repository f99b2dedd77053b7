#pragma once
// The view templates the application state keeps (the records live with the model code), and
// the state of the dialog that saves a view as a template.

#include <string>

#include "core/model/id.hpp"
#include "core/templates/template.hpp"

namespace morvandel {

// "View als sjabloon bewaren" while it is shown: its two fields and the view it captures.
struct SaveTemplateDialog {
    std::string name;
    std::string description;
    Id view;  // the view that was current when the dialog opened
};

}  // namespace morvandel
