#pragma once

#include <functional>

namespace morvandel {

class AppState;

// The program: moves the former product's storage folder, opens the window and runs it until
// it closes. Returns the exit status: 1, with "Error: " and the reason on standard error, when
// the window cannot start; else 0.
int run_application(int argc, char** argv);
// The same, with `prepare` run on the application state after start-up, before the first
// frame (programs that picture a window set up their model there).
int run_application(int argc, char** argv, const std::function<void(AppState&)>& prepare);

}  // namespace morvandel
