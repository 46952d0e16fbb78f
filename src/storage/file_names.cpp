/*
 * Turns free text into file names and searches the disk for free ones. Text is decoded to code
 * points, changed and encoded again; one control character test serves both the blanking and the
 * check of names. The search only looks and reserves nothing, so a caller must still cope with a
 * name taken before its write.
 */
#include "storage/file_names.h"

#include "storage/file_utils.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

bool is_control_character(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool is_forbidden_in_names(char32_t c) {
    switch (c) {
    case U'<':
    case U'>':
    case U':':
    case U'"':
    case U'/':
    case U'\\':
    case U'|':
    case U'?':
    case U'*': return true;
    default: return is_control_character(c);
    }
}

}  // namespace

std::string replace_forbidden_name_chars(std::string_view text) {
    auto points = utf8_code_points(text);
    for (auto& c : points)
        if (is_forbidden_in_names(c)) c = U' ';
    return to_utf8(points);
}

std::optional<std::string> usable_file_name(std::string_view text) {
    std::u32string joined;
    bool pending_blank = false;
    for (char32_t c : utf8_code_points(replace_forbidden_name_chars(text))) {
        if (is_white_space(c)) {
            // A blank is only noted here and written before the next visible character, so leading
            // and trailing runs vanish: " a : b. " gives "a b.", and the loop below leaves "a b".
            pending_blank = !joined.empty();
            continue;
        }
        if (pending_blank) joined += U' ';
        pending_blank = false;
        joined += c;
    }
    while (!joined.empty() && (joined.back() == U'.' || joined.back() == U' ')) joined.pop_back();
    // Tested after the trimming, since text such as "..." is empty only by now.
    if (joined.empty()) return std::nullopt;
    // Counts code points, so the cut cannot split a UTF-8 sequence.
    if (joined.size() > usable_name_length) joined.resize(usable_name_length);
    return to_utf8(joined);
}

std::string unusable_file_name_message(std::string_view text) {
    return "\"" + std::string(text) + "\" is not a usable file name.";
}

NameParts split_file_name(const std::filesystem::path& path) {
    auto name = path.filename();
    NameParts parts;
    auto stem = name.stem().native();
    // Only the last extension is split off: "a.tar.gz" gives "a.tar" and ".gz".
    parts.stem = stem.empty() || !is_valid_utf8(stem) ? "file" : stem;
    auto extension = name.extension().native();
    if (is_valid_utf8(extension)) parts.extension = extension;
    return parts;
}

std::optional<std::filesystem::path> unique_file_name(const std::filesystem::path& path) {
    if (path.native().find('\0') != std::string::npos) return std::nullopt;
    if (!entry_exists(path)) return path;
    auto parts = split_file_name(path);
    auto folder = path.parent_path();
    // The bound is inclusive, so 9999 numbered names are tried, up to "(10000)".
    for (unsigned n = 2; n <= unique_name_tries; ++n) {
        auto candidate = folder / (parts.stem + " (" + std::to_string(n) + ")" + parts.extension);
        if (!entry_exists(candidate)) return candidate;
    }
    return std::nullopt;
}

bool holds_control_character(std::string_view text) {
    for (char32_t c : utf8_code_points(text))
        if (is_control_character(c)) return true;
    return false;
}

std::string control_character_message(std::string_view text) {
    auto points = utf8_code_points(text);
    for (auto& c : points)
        if (is_control_character(c)) c = U'\uFFFD';
    return "\"" + to_utf8(points) + "\" holds a control character, which no file or folder name may hold.";
}

}  // namespace scoreharbour
