/*
 * Reads one request header as text for the commands whose body is a file.
 */
#include "files/raw_body.h"

#include "platform/carrier_address.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

bool is_header_character(char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); }

}  // namespace

std::optional<std::string> header_text(const Headers& headers, std::string_view name, BlankHeader blank) {
    auto found = headers.find(std::string(name));
    if (found == headers.end()) return std::nullopt;
    // The check runs on the value before decoding, so other characters must arrive
    // percent-encoded: "%C3%A9" passes and becomes "é".
    for (char c : found->second)
        if (!is_header_character(c)) return std::nullopt;
    auto text = utf8_lossy(platform::percent_decode_lenient(found->second));
    if (blank == BlankHeader::Absent && is_blank_text(text)) return std::nullopt;
    return text;
}

}  // namespace scoreharbour
