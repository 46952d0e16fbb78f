/*
 * Judges from the request's headers whether the page can unpack, and deflates a large answer in
 * memory. Packing stops as soon as the output is as long as the input, and a caller that gets
 * nothing back sends the text as it is.
 */
#include "platform/answer_packing.h"

#include <gio/gio.h>

namespace scoreharbour::platform {

bool page_unpacks(const Headers& request_headers) {
    // The header's name is looked up in lower case, so the caller must have lower-cased the keys.
    auto accept = request_headers.find(kAcceptPackingHeader);
    return accept != request_headers.end() && accept->second == kPacking;
}

std::optional<std::string> packed_answer(std::string_view text) {
    if (text.size() < kPackAnswersFrom) return std::nullopt;
    // The fastest level: the answer is packed while the page waits, and JSON
    // packs well at any level.
    g_autoptr(GZlibCompressor) compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_RAW, 1);
    std::string packed(text.size() / 4 + 4096, '\0');
    std::size_t read_total = 0;
    std::size_t written_total = 0;
    while (true) {
        if (written_total >= text.size()) return std::nullopt;  // not smaller
        // Each round gets at least 4 KiB of room. A text of 65,536 bytes starts with 20,480,
        // doubled to 40,960 once fewer than 4,096 are left.
        if (packed.size() - written_total < 4096) packed.resize(packed.size() * 2);
        gsize read = 0;
        gsize written = 0;
        GConverterResult result = g_converter_convert(
            G_CONVERTER(compressor), text.data() + read_total, text.size() - read_total, packed.data() + written_total,
            packed.size() - written_total, G_CONVERTER_INPUT_AT_END, &read, &written, nullptr);
        read_total += read;
        written_total += written;
        if (result == G_CONVERTER_FINISHED) break;
        if (result == G_CONVERTER_ERROR) return std::nullopt;
    }
    if (written_total >= text.size()) return std::nullopt;
    packed.resize(written_total);
    return packed;
}

}  // namespace scoreharbour::platform
