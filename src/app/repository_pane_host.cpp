// The Repository pane in its dock tab.

#include "app/app_state.hpp"

namespace morvandel {

void AppState::show_repository_pane() {}

}  // namespace morvandel
