/*
 * Passes the command line on and returns the application's exit status.
 */
#include "app/run_application.hpp"

int main(int argc, char** argv) { return morvandel::run_application(argc, argv); }
