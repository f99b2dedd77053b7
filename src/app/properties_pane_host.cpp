// The Eigenschappen pane in its dock tab.

#include "app/app_state.hpp"

namespace morvandel {

void AppState::show_properties_pane() {}

}  // namespace morvandel
