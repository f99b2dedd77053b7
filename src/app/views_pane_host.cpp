// The Views pane in its dock tab.

#include "app/app_state.hpp"

namespace morvandel {

void AppState::show_views_pane() {}

}  // namespace morvandel
