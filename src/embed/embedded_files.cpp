/*
 * Turns a request path into the plain bytes of one embedded file. serve has resolve_key choose a
 * key, finds its entry, decompresses the stream and takes the content type from the key's
 * extension. A path that matches no file falls back to the page, so serving fails only when the
 * page is missing too or the chosen stream does not decode. Nothing is kept between calls.
 */
#include "embed/embedded_files.h"

#include "platform/carrier_address.h"
#include "storage/unicode_text.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace scoreharbour::embed {

namespace {

constexpr std::string_view page_key = "/index.html";

// A binary search, so an unsorted table would hide entries. lower_bound gives the first key not
// less than the wanted one, which may be another key or the end; both mean no match. The result
// points into the table's entries.
const EmbeddedEntry* find_entry(const EmbeddedTable& table, std::string_view key) {
    const auto found = std::lower_bound(table.entries.begin(), table.entries.end(), key,
                                        [](const EmbeddedEntry& entry, std::string_view wanted) {
                                            return entry.key < wanted;
                                        });
    if (found == table.entries.end() || found->key != key) {
        return nullptr;
    }
    return &*found;
}

// The request path as a file name inside the folder, or empty when it names
// nothing a key could match.
std::optional<std::string> file_name_for(std::string_view request_path) {
    // One plain trailing slash goes before decoding, so "/docs/" and "/docs" both give "docs",
    // while an escaped one, as in "/docs%2F", stays in the name.
    if (request_path.ends_with('/')) {
        request_path.remove_suffix(1);
    }
    std::optional<std::string> name = platform::percent_decode(request_path);
    // Checked after decoding, because valid escapes can still yield bad text: "%FF" is a byte
    // UTF-8 never uses.
    if (!name || !is_valid_utf8(*name)) {
        return std::nullopt;
    }
    if (name->starts_with('/')) {
        name->erase(0, 1);
    }
    // Both "" and "/" end up here.
    if (name->empty()) {
        return std::string("index.html");
    }
    return name;
}

// Lets unique_ptr free the decoder on each way out of decompress.
struct DecoderDeleter {
    void operator()(BrotliDecoderState* decoder) const { BrotliDecoderDestroyInstance(decoder); }
};

Result<std::vector<std::uint8_t>> decompress(const EmbeddedEntry& entry) {
    const auto decode_failure = [&entry](std::string_view cause) {
        return fail("Could not decode the embedded file " + std::string(entry.key) + ": " + std::string(cause) + ".");
    };

    const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return decode_failure("the decoder could not be created");
    }

    // The plain size is unknown; scripts usually shrink to a quarter.
    std::vector<std::uint8_t> plain(std::max<std::size_t>(entry.size * 4, 4096));
    // Counts the bytes of `plain` filled so far. An entry of 1000 bytes starts with a buffer of
    // 4096, which doubles to 8192 if that fills up.
    std::size_t written = 0;
    // The decoder advances these two itself, so they live outside the loop and each round
    // continues where the last one stopped.
    const std::uint8_t* next_in = entry.data;
    std::size_t available_in = entry.size;
    for (;;) {
        // Worked out anew each round, since the resize below may move the buffer and leave an old
        // pointer dangling.
        std::uint8_t* next_out = plain.data() + written;
        std::size_t available_out = plain.size() - written;
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        written = static_cast<std::size_t>(next_out - plain.data());

        switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            // The decoder stops at the end of its stream, so bytes left over mean the entry is not
            // exactly one stream.
            if (available_in != 0) {
                return decode_failure("the stream is followed by stray bytes");
            }
            // Drops the unused tail of the buffer.
            plain.resize(written);
            return plain;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            plain.resize(plain.size() * 2);
            break;
        // The whole entry was offered from the start, so a wish for more input means the stream is
        // cut short.
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return decode_failure("the stream ends too early");
        case BROTLI_DECODER_RESULT_ERROR:
        default:
            return decode_failure(std::string("the stream is not valid Brotli (") +
                                  BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())) + ")");
        }
    }
}

}  // namespace

std::optional<std::string> resolve_key(const EmbeddedTable& table, std::string_view request_path) {
    if (const std::optional<std::string> name = file_name_for(request_path)) {
        const std::array<std::string, 3> candidates = {
            "/" + *name,
            "/" + *name + ".html",
            "/" + *name + "/index.html",
        };
        // The first match wins: "/help" tries "/help", "/help.html" and "/help/index.html" in that
        // order.
        for (const std::string& candidate : candidates) {
            if (find_entry(table, candidate) != nullptr) {
                return candidate;
            }
        }
    }
    // A missing asset lands here as well: "/assets/gone.js" gets the page, under the page's key
    // and so as text/html.
    if (find_entry(table, page_key) != nullptr) {
        return std::string(page_key);
    }
    return std::nullopt;
}

Result<ServedFile> serve(const EmbeddedTable& table, std::string_view request_path) {
    std::optional<std::string> key = resolve_key(table, request_path);
    if (!key) {
        return fail("Could not serve " + std::string(request_path) + ": the embedded files have no " +
                    std::string(page_key) + ".");
    }
    // Not null: resolve_key returns only keys it has just found in this same table.
    const EmbeddedEntry* entry = find_entry(table, *key);
    Result<std::vector<std::uint8_t>> plain = decompress(*entry);
    if (!plain) {
        return plain.failure();
    }
    // Must be made before the return below, which moves the text out of `key`.
    std::string content_type(content_type_for(*key));
    return ServedFile{std::move(*key), std::move(plain).value(), std::move(content_type)};
}

std::string_view content_type_for(std::string_view key) {
    struct Extension {
        std::string_view suffix;
        std::string_view content_type;
    };
    // Module scripts and the PDF worker run only under a JavaScript type.
    static constexpr std::array<Extension, 12> extensions = {{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".svg", "image/svg+xml"},
        {".json", "application/json"},
        {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {".woff2", "font/woff2"},
        {".wasm", "application/wasm"},
        {".map", "application/json"},
    }};
    // The dot keeps the suffixes apart ("a.mjs" does not end in ".js"), so their order does not
    // matter. Letter case does: "a.PNG" gets the fallback type.
    for (const Extension& extension : extensions) {
        if (key.ends_with(extension.suffix)) {
            return extension.content_type;
        }
    }
    return "application/octet-stream";
}

}  // namespace scoreharbour::embed
