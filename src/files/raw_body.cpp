#include "files/raw_body.h"

#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_header_character(char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); }

std::string percent_decode_lenient(std::string_view value) {
    std::string bytes;
    bytes.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            int high = hex_value(value[i + 1]);
            int low = hex_value(value[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += value[i];
    }
    return bytes;
}

}  // namespace

std::optional<std::string> header_text(const Headers& headers, std::string_view name, BlankHeader blank) {
    auto found = headers.find(std::string(name));
    if (found == headers.end()) return std::nullopt;
    for (char c : found->second)
        if (!is_header_character(c)) return std::nullopt;
    auto text = utf8_lossy(percent_decode_lenient(found->second));
    if (blank == BlankHeader::Absent && is_blank_text(text)) return std::nullopt;
    return text;
}

}  // namespace scoreharbour
