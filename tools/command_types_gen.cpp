// Build-time generator: writes the page's command types (TypeScript) from
// the host's command declarations, so a command or an argument key is named
// once. The file is committed; a host test fails while it is out of date.
//
//   command_types_gen <output .ts>
//
// The file is rewritten only when its text changes, so the interface's own
// build does not see a new file for nothing.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/command_types.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: command_types_gen <output .ts>\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::string text = scoreharbour::tools::command_types_ts(scoreharbour::page_commands());
    {
        std::ifstream in(output, std::ios::binary);
        std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in && current == text) return 0;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        std::cerr << "command_types_gen: could not write " << output.string() << "\n";
        return 1;
    }
    std::cout << "Wrote " << output.string() << "\n";
    return 0;
}
