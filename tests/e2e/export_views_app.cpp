// The program's own window over a model with a view of every notation, views in nested
// folders (one folder named with " / "), two views of one name, a RACI view and an empty
// view; the first view is open. export_views_test.sh drives its export commands.

#include "app/app_state.hpp"
#include "app/run_application.hpp"
#include "support/export_samples.hpp"

int main(int argc, char** argv) {
    using namespace morvandel;
    return run_application(argc, argv, [](AppState& app) {
        app.install_document(samples::export_document(), std::nullopt);
        app.open_view(0);
    });
}
