/*
 * Joins the subsystems' command lists into one table and finds commands in it by name. Each table
 * is a function-local static, built on first use, once even if threads race, and unchanged
 * afterwards. That lets the dispatcher keep a CommandSpec pointer while a pool thread runs the
 * command.
 */
#include "lib/command_table.h"

#include "assignments/assignment_commands.h"
#include "dialogs/clipboard_image.h"
#include "dialogs/external_link.h"
#include "dialogs/message_commands.h"
#include "feedback_files/feedback_files.h"
#include "files/downloads.h"
#include "files/launch_file.h"
#include "files/session_documents.h"
#include "files/unsaved_changes.h"
#include "menu/native_test_seams.h"
#include "menu/window_commands.h"
#include "project/adoption.h"
#include "project/import.h"
#include "project/project_commands.h"
#include "starter/starter.h"
#include "storage/storage_commands.h"
#include "tidy/tidy.h"

namespace scoreharbour {

namespace {

// The order of these calls is the order of the table, and so of whatever is generated from it.
CommandTable join_page_commands() {
    CommandTable table;
    // The window, the menu and the launch document.
    add_message_commands(table);
    add_window_commands(table);
    add_external_link_commands(table);
    add_clipboard_commands(table);
    add_launch_file_commands(table);
    // Settings, the workspace and session documents.
    add_storage_commands(table);
    add_session_document_commands(table);
    add_download_commands(table);
    add_unsaved_changes_commands(table);
    // Project folders and assignments.
    add_project_commands(table);
    add_feedback_commands(table);
    add_starter_commands(table);
    add_adoption_commands(table);
    add_assignment_commands(table);
    add_tidy_commands(table);
    add_import_commands(table);
    return table;
}

}  // namespace

const std::vector<CommandSpec>& page_commands() {
    static const CommandTable table = join_page_commands();
    return table;
}

const std::vector<CommandSpec>& command_table() {
#ifdef SCOREHARBOUR_TEST_SEAMS
    // Works on a copy, so the seams never show up in page_commands().
    static const CommandTable table = [] {
        CommandTable joined = page_commands();
        add_native_test_seams(joined);
        return joined;
    }();
    return table;
#else
    return page_commands();
#endif
}

// A linear search in which the first match wins, so a second command of the same name would never
// be reached. The pointer is good only as long as the storage behind `table`.
const CommandSpec* find_command(std::span<const CommandSpec> table, std::string_view name) {
    for (const auto& spec : table)
        if (spec.name == name) return &spec;
    return nullptr;
}

CommandOutcome not_available(std::string_view command) {
    return fail("The command " + std::string(command) + " is not available in this build.");
}

}  // namespace scoreharbour
