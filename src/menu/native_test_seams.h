#pragma once

// Test builds only: commands through which the end-to-end tests script the
// dialogs and look at the native menu and window.

#ifdef SCOREHARBOUR_TEST_SEAMS

#include "lib/command_table.h"

namespace scoreharbour {

void add_native_test_seams(CommandTable& table);

// The menu model in the toolkit's notation, shaped as the native menu
// describes itself, so the two can be compared whole.
Json menu_model_description();

}  // namespace scoreharbour

#endif
