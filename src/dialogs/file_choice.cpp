/*
 * Turns a picked entry into a path or a refusal, and an extension into a glob that spells out both
 * cases of each letter.
 */
#include "dialogs/file_choice.h"

#include <cctype>

namespace scoreharbour {

std::string unsupported_location_message(std::string_view location) {
    return "Unsupported location: " + std::string(location);
}

Result<std::filesystem::path> local_path_of(const platform::PickedEntry& entry) {
    if (!entry.local) return fail(unsupported_location_message(entry.text));
    return std::filesystem::path(entry.text);
}

std::string extension_pattern(std::string_view extension) {
    if (extension == "*") return "*";  // every file, with an extension or not
    std::string pattern = "*.";
    for (char c : extension) {
        // std::isalpha is undefined for negative values, which a plain char can hold for bytes
        // above 127.
        unsigned char letter = static_cast<unsigned char>(c);
        if (std::isalpha(letter)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(letter));
            pattern += static_cast<char>(std::toupper(letter));
            pattern += ']';
        } else {
            // Digits and signs stay as they are: "mp3" gives "*.[mM][pP]3".
            pattern += c;
        }
    }
    return pattern;
}

}  // namespace scoreharbour
