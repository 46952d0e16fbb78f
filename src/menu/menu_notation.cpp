/*
 * Translates labels and accelerators from the menu model's notation into GTK's. Labels are
 * converted character by character, while an accelerator is split at its "+" signs, its modifiers
 * mapped in turn and its last part looked up by key_name. An accelerator that cannot be translated
 * in full gives an empty string, never a partial one.
 */
#include "menu/menu_notation.h"

#include <cctype>
#include <vector>

namespace scoreharbour {

std::string mnemonic_label(std::string_view label) {
    std::string result;
    for (std::size_t i = 0; i < label.size(); ++i) {
        char c = label[i];
        // GTK reads a single "_" as the access key mark, so a literal one has to be doubled.
        if (c == '_') {
            result += "__";
            continue;
        }
        if (c != '&') {
            result += c;
            continue;
        }
        bool has_next = i + 1 < label.size();
        // The pair is tested first and its second "&" skipped, otherwise that one would be taken
        // as a mark: "&&&A" gives "&_A".
        if (has_next && label[i + 1] == '&') {
            result += '&';
            ++i;
        } else if (has_next) {
            result += '_';
        } else {
            result += '&';  // a lone trailing "&" marks nothing
        }
    }
    return result;
}

std::string literal_mnemonic_label(std::string_view text) {
    std::string result;
    for (char c : text) {
        result += c;
        if (c == '_') result += '_';
    }
    return result;
}

namespace {

// Returns views into `text`, which must outlive them, and always at least one part. "CmdOrCtrl++"
// splits at index 9; the "+" at index 10 equals `start`, so it stays as the last part.
std::vector<std::string_view> split_plus(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "CmdOrCtrl+-" and "CmdOrCtrl++": a "+" right after a separator is the key.
        if (text[i] == '+' && i > start) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string key_name(std::string_view key) {
    if (key.size() == 1) {
        // The character functions are undefined for negative values, which a plain char may hold.
        unsigned char c = static_cast<unsigned char>(key[0]);
        if (std::isalpha(c)) return std::string(1, static_cast<char>(std::tolower(c)));
        if (std::isdigit(c)) return std::string(key);
        switch (c) {
        case '=': return "equal";
        case '-': return "minus";
        case '+': return "plus";
        case ',': return "comma";
        case '.': return "period";
        default: return {};
        }
    }
    if (key == "Plus") return "plus";
    if (key == "numadd") return "KP_Add";
    if (key == "numsub") return "KP_Subtract";
    if (key == "num0") return "KP_0";
    if (key.size() >= 2 && key.size() <= 3 && (key[0] == 'F' || key[0] == 'f')) {
        // Checking for digits first, with at most two of them, means std::stoi cannot throw. "f5"
        // gives "F5"; "F25" is out of range and gives nothing.
        for (std::size_t i = 1; i < key.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(key[i]))) return {};
        int number = std::stoi(std::string(key.substr(1)));
        if (number >= 1 && number <= 24) return "F" + std::to_string(number);
    }
    return {};
}

}  // namespace

std::string accelerator_notation(std::string_view accelerator) {
    if (accelerator.empty()) return {};
    auto parts = split_plus(accelerator);
    std::string modifiers;
    // Stops before the last part, which is the key. An unknown modifier rejects the whole
    // accelerator rather than binding a different combination.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string_view part = parts[i];
        if (part == "CmdOrCtrl" || part == "Ctrl" || part == "Control") {
            modifiers += "<Control>";
        } else if (part == "Shift") {
            modifiers += "<Shift>";
        } else if (part == "Alt") {
            modifiers += "<Alt>";
        } else {
            return {};
        }
    }
    std::string key = key_name(parts.back());
    if (key.empty()) return {};
    return modifiers + key;
}

}  // namespace scoreharbour
