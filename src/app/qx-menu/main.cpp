// The loader; it reads no command line.
#include "app/runner/runner.h"
#include "loader/menu.h"

int main() { return app::run_console_program("qx-menu", qx::MAIN); }
