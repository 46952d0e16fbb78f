/*
 * Holds the committed TypeScript command declarations against the command table they are generated
 * from. The expected text is made afresh from page_commands() and the actual text is read from the
 * source tree, so a command changed without regenerating fails here. One test compares just the
 * names, which gives a short difference to read, and another the whole text byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/command_table.h"
#include "tools/command_types.h"

namespace scoreharbour {
namespace {

std::string committed_command_types() {
    // Three parent_path() calls climb from this source file past host and tests to the root. A
    // file that cannot be opened reads as an empty string, which the comparisons report as a
    // mismatch.
    auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / tools::command_types_path;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The quoted names between "COMMAND_NAMES = [" and "]".
std::vector<std::string> listed_names(const std::string& text) {
    std::vector<std::string> names;
    auto start = text.find("COMMAND_NAMES = [");
    auto end = text.find(']', start);
    // After a name, at moves to its closing quote, so the next search finds the following name's
    // opening quote. Without the marker, start is npos and the body never runs.
    for (auto at = text.find('"', start); start != std::string::npos && at < end; at = text.find('"', at + 1)) {
        auto close = text.find('"', at + 1);
        names.push_back(text.substr(at + 1, close - at - 1));
        at = close;
    }
    return names;
}

TEST(CommandTypes, ThePageListsTheTablesCommands) {
    std::vector<std::string> table;
    for (const auto& spec : page_commands()) table.emplace_back(spec.name);
    // Vectors compare in order, so a reordered list fails too.
    EXPECT_EQ(listed_names(committed_command_types()), table);
}

TEST(CommandTypes, TheCommittedFileIsCurrent) {
    EXPECT_EQ(committed_command_types(), tools::command_types_ts(page_commands()))
        << "Regenerate it: cmake --build out/test --target command_types";
}

TEST(CommandTypes, EachArgumentWithItsPageType) {
    auto text = tools::command_types_ts(page_commands());
    for (const char* expected : {
             "  save_document_version: { path: string; fileName: string; contents: string; };\n",
             "  confirm_dialog: { message: string; kind: string; okLabel?: string | null; cancelLabel?: string | null; };\n",
             "  take_launch_file: Record<string, never>;\n",
             "export type RawBodyCommand = \"write_workspace\" | \"save_download\" | \"add_feedback_file\";\n",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("save_download:"), std::string::npos);  // raw bodies take no argument object
    EXPECT_EQ(text.find("test_"), std::string::npos);           // test builds' seams stay out
}

}  // namespace
}  // namespace scoreharbour
