#pragma once

namespace morvandel {

// The program: moves the former product's storage folder, opens the window and runs it until
// it closes. Returns the exit status: 1, with "Error: " and the reason on standard error, when
// the window cannot start; else 0.
int run_application(int argc, char** argv);

}  // namespace morvandel
