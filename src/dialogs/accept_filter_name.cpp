/*
 * Makes the display name of a file filter from a list of accepted extensions and media types. Each
 * item is reduced to an Entry, duplicates are dropped, and the first family that covers all
 * entries supplies the label. The patterns then follow in brackets, so ".pdf" gives "PDF files
 * (*.pdf)".
 */
#include "dialogs/accept_filter_name.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace scoreharbour {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The extension a field's media type stands for, where it is one the page uses.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> MEDIA_EXTENSIONS{{
    {"application/json", "json"},
    {"application/pdf", "pdf"},
    {"text/plain", "txt"},
    {"text/csv", "csv"},
    {"text/html", "html"},
    {"text/markdown", "md"},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
    {"application/vnd.ms-excel", "xls"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
    {"image/png", "png"},
    {"image/jpeg", "jpg"},
    {"image/gif", "gif"},
    {"image/webp", "webp"},
}};

struct Family {
    std::string_view label;
    std::vector<std::string_view> extensions;
    std::string_view media;  // the wildcard type of the whole family, if any
};

// Built once, on first use. The order counts, as accept_filter_name takes the first family that
// fits.
const std::vector<Family>& families() {
    static const std::vector<Family> known{
        {"Spreadsheets", {"xlsx", "xls", "csv", "ods"}, ""},
        {"JSON files", {"json"}, ""},
        {"PDF files", {"pdf"}, ""},
        {"Images", {"png", "jpg", "jpeg", "gif", "svg", "webp", "bmp"}, "image/*"},
        {"Videos", {"mp4", "webm", "mov", "mkv", "avi"}, "video/*"},
        {"Documents", {"docx", "html", "htm", "txt", "md"}, ""},
    };
    return known;
}

// What one accepted entry adds to the name: an extension or a wildcard media type.
struct Entry {
    std::string extension;  // without the dot
    std::string media;      // "image/*" and the like, when the entry is one
};

// Sets one of the two fields and leaves the other empty, which in_family relies on. A media type
// without a known extension is kept as it is, so it still takes part in choosing the label.
Entry entry_of(const std::string& accepted) {
    std::string text = lower(accepted);
    if (text.starts_with("*.")) return {text.substr(2), ""};
    if (text.starts_with(".")) return {text.substr(1), ""};
    if (text.ends_with("/*")) return {"", text};
    for (const auto& [media, extension] : MEDIA_EXTENSIONS)
        if (text == media) return {std::string(extension), ""};
    if (text == "image/svg+xml") return {"svg", ""};
    return {"", text};
}

bool in_family(const Family& family, const Entry& entry) {
    // A family without a wildcard has an empty media text, which cannot equal the non-empty one of
    // the entry.
    if (!entry.media.empty()) return entry.media == family.media;
    return std::ranges::find(family.extensions, entry.extension) != family.extensions.end();
}

std::string wildcard_words(std::string_view media) {
    for (const auto& family : families())
        if (family.media == media) return lower(family.label);
    return std::string(media);
}

}  // namespace

std::string accept_filter_name(const std::vector<std::string>& accepted) {
    std::vector<Entry> entries;
    for (const auto& item : accepted) {
        if (item.empty()) continue;
        Entry entry = entry_of(item);
        // Compared after reduction, so ".json" and "application/json" count as one entry.
        bool seen = std::ranges::any_of(entries, [&](const Entry& other) { return other.extension == entry.extension && other.media == entry.media; });
        if (!seen) entries.push_back(std::move(entry));
    }
    if (entries.empty()) return "All files";

    std::string label = "Supported files";
    for (const auto& family : families()) {
        // One entry outside the family is enough to rule it out: ".csv" with ".pdf" fits none and
        // keeps "Supported files".
        if (std::ranges::all_of(entries, [&](const Entry& entry) { return in_family(family, entry); })) {
            label = std::string(family.label);
            break;
        }
    }
    std::vector<std::string> shown;
    for (const auto& entry : entries) {
        if (!entry.extension.empty()) {
            shown.push_back("*." + entry.extension);
        } else if (entries.size() > 1) {
            shown.push_back(wildcard_words(entry.media));
        }
    }
    if (shown.empty()) return label;
    std::string name = label + " (";
    for (std::size_t i = 0; i < shown.size(); ++i) name += (i ? ", " : "") + shown[i];
    return name + ")";
}

}  // namespace scoreharbour
