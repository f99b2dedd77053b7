// The Relaties pane in its dock tab.

#include "app/app_state.hpp"

namespace morvandel {

void AppState::show_relations_pane() {}

}  // namespace morvandel
