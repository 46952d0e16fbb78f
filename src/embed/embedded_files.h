#pragma once

// The built interface, carried inside the executable: a constant table of
// Brotli streams keyed by path, and the lookup the page's own scheme uses.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace scoreharbour::embed {

// One file of the interface: `key` is its path in the built folder with a
// leading "/" ("/assets/index-SXhhv53Z.js"); `data` is one complete Brotli
// stream of its content, `size` bytes long. The plain size is not stored.
struct EmbeddedEntry {
    std::string_view key;
    const unsigned char* data;
    std::size_t size;
};

// `entries` are sorted by key in byte order (the generator writes them so);
// lookup relies on it. `script_hashes` holds one "'sha256-<base64>'" text per
// script, sorted, for the content-security policy the window sets.
struct EmbeddedTable {
    std::span<const EmbeddedEntry> entries;
    std::span<const std::string_view> script_hashes;
};

// The program's table. Defined by the source the build generates from the
// built interface, so code and tests that bring their own tables link without it.
const EmbeddedTable& interface_files();

struct ServedFile {
    std::string key;
    std::vector<std::uint8_t> bytes;
    std::string content_type;
};

// The key that answers a request path: the path itself, then with ".html",
// then with "/index.html", then the page "/index.html". A path whose percent
// escapes are malformed or decode to invalid UTF-8 matches no file and gets
// the page. Empty only when the table has no page either.
std::optional<std::string> resolve_key(const EmbeddedTable& table, std::string_view request_path);

// The plain bytes and content type for a request path, decompressed afresh
// for every call. Fails with one sentence when the stored stream is corrupt.
Result<ServedFile> serve(const EmbeddedTable& table, std::string_view request_path);

// By the key's extension; "application/octet-stream" for anything unknown.
std::string_view content_type_for(std::string_view key);

inline std::span<const std::string_view> script_hashes(const EmbeddedTable& table) {
    return table.script_hashes;
}

}  // namespace scoreharbour::embed
