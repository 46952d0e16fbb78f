// Build-time generator: compresses every file of the built interface folder
// with Brotli and writes one C++ source that defines the embedded-file table
// (scoreharbour::embed::interface_files) and its script-hash list.
//
//   embed_gen <interface folder> <output .cpp>
//
// The output depends only on the folder's contents: keys are sorted by byte
// order and no time or absolute path is written, so rebuilds are repeatable.

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "lib/result.h"
#include "tools/embed_hash.h"

namespace fs = std::filesystem;

namespace {

struct InterfaceFile {
    std::string key;
    fs::path path;
};

struct StoredFile {
    std::string key;
    std::vector<std::uint8_t> compressed;
};

using scoreharbour::Result;
using scoreharbour::Status;
using scoreharbour::fail;

std::string key_for(const fs::path& relative) {
    return "/" + relative.generic_string();
}

Result<std::vector<InterfaceFile>> list_files(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return fail("The interface folder " + folder.string() +
                    " does not exist: build the interface first with `npm --prefix ui run build`.");
    }

    std::vector<InterfaceFile> files;
    fs::recursive_directory_iterator walker(folder, error);
    for (; !error && walker != fs::recursive_directory_iterator(); walker.increment(error)) {
        const fs::directory_entry& entry = *walker;
        std::error_code status_error;
        if (!entry.is_regular_file(status_error)) {
            continue;
        }
        files.push_back(InterfaceFile{key_for(entry.path().lexically_relative(folder)), entry.path()});
    }
    if (error) {
        return fail("Could not list the interface folder " + folder.string() + ": " + error.message() + ".");
    }

    std::sort(files.begin(), files.end(),
              [](const InterfaceFile& left, const InterfaceFile& right) { return left.key < right.key; });

    // Every unknown path is answered with the page, so the table cannot work without it.
    const bool has_page = std::any_of(files.begin(), files.end(),
                                      [](const InterfaceFile& file) { return file.key == "/index.html"; });
    if (!has_page) {
        return fail("The interface folder " + folder.string() +
                    " has no index.html: build the interface first with `npm --prefix ui run build`.");
    }
    return files;
}

Result<std::vector<std::uint8_t>> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail("Could not open " + path.string() + " for reading.");
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return fail("Could not read " + path.string() + ".");
    }
    return bytes;
}

// A standard (RFC 7932) stream: no large window, so any decoder reads it.
Result<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> plain, const std::string& key) {
    std::size_t size = std::max<std::size_t>(BrotliEncoderMaxCompressedSize(plain.size()), 64);
    std::vector<std::uint8_t> compressed(size);
    const BROTLI_BOOL ok = BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                                                 plain.size(), plain.data(), &size, compressed.data());
    if (!ok) {
        return fail("Could not compress " + key + ".");
    }
    compressed.resize(size);
    return compressed;
}

// Printable ASCII stays as it is, everything else becomes a three-digit octal
// escape: an octal escape never swallows a following digit, unlike "\x".
// '?' is escaped too so no sequence can read as a trigraph.
void append_escaped(std::string& out, std::span<const std::uint8_t> bytes) {
    constexpr char digits[] = "01234567";
    for (const std::uint8_t byte : bytes) {
        const bool plain = byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\' && byte != '?';
        if (plain) {
            out += static_cast<char>(byte);
            continue;
        }
        out += '\\';
        out += digits[(byte >> 6) & 7];
        out += digits[(byte >> 3) & 7];
        out += digits[byte & 7];
    }
}

std::string cpp_literal(std::string_view text) {
    std::string out = "\"";
    append_escaped(out, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    out += '"';
    return out;
}

// A string literal split over lines of about a hundred bytes of data: it
// compiles many times faster than a brace list of numbers.
void append_data_literal(std::string& out, std::span<const std::uint8_t> bytes) {
    constexpr std::size_t bytes_per_line = 100;
    if (bytes.empty()) {
        out += "    \"\"";
        return;
    }
    for (std::size_t offset = 0; offset < bytes.size(); offset += bytes_per_line) {
        if (offset != 0) {
            out += '\n';
        }
        out += "    \"";
        append_escaped(out, bytes.subspan(offset, std::min(bytes_per_line, bytes.size() - offset)));
        out += '"';
    }
}

std::string render_table(const std::vector<StoredFile>& files, const std::vector<std::string>& script_hashes) {
    std::string out;
    out += "// Generated by embed_gen from the built interface. Do not edit.\n";
    out += "#include \"embed/embedded_files.h\"\n\n";
    out += "namespace scoreharbour::embed {\n";
    out += "namespace {\n\n";

    // A literal carries its terminating NUL, which is not part of the stream.
    for (std::size_t i = 0; i < files.size(); ++i) {
        out += "constexpr unsigned char file_" + std::to_string(i) + "[] =\n";
        append_data_literal(out, files[i].compressed);
        out += ";\n\n";
    }

    out += "constexpr EmbeddedEntry entries[] = {\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = "file_" + std::to_string(i);
        const std::string key = "std::string_view{" + cpp_literal(files[i].key) + ", " +
                                std::to_string(files[i].key.size()) + "}";
        out += "    {" + key + ", " + name + ", sizeof(" + name + ") - 1},\n";
    }
    out += "};\n\n";

    if (script_hashes.empty()) {
        out += "constexpr EmbeddedTable table{entries, {}};\n\n";
    } else {
        out += "constexpr std::string_view script_hash_texts[] = {\n";
        for (const std::string& hash : script_hashes) {
            out += "    " + cpp_literal(hash) + ",\n";
        }
        out += "};\n\n";
        out += "constexpr EmbeddedTable table{entries, script_hash_texts};\n\n";
    }

    out += "}  // namespace\n\n";
    out += "const EmbeddedTable& interface_files() { return table; }\n\n";
    out += "}  // namespace scoreharbour::embed\n";
    return out;
}

// Written beside the target and renamed, so a failed run never leaves a
// half-written source that the build would take as up to date.
Status write_output(const fs::path& output, const std::string& text) {
    std::error_code error;
    if (output.has_parent_path()) {
        fs::create_directories(output.parent_path(), error);
        if (error) {
            return fail("Could not create the folder " + output.parent_path().string() + ": " + error.message() + ".");
        }
    }
    fs::path partial = output;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            fs::remove(partial, error);
            return fail("Could not write " + partial.string() + ".");
        }
    }
    fs::rename(partial, output, error);
    if (error) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return fail("Could not move " + partial.string() + " to " + output.string() + ": " + error.message() + ".");
    }
    return scoreharbour::done();
}

Status generate(const fs::path& folder, const fs::path& output) {
    Result<std::vector<InterfaceFile>> listed = list_files(folder);
    if (!listed) {
        return listed.failure();
    }

    std::vector<StoredFile> stored;
    std::vector<std::string> script_hashes;
    for (const InterfaceFile& file : *listed) {
        Result<std::vector<std::uint8_t>> plain = read_file(file.path);
        if (!plain) {
            return plain.failure();
        }
        if (scoreharbour::embed_tools::is_script_key(file.key)) {
            script_hashes.push_back(scoreharbour::embed_tools::script_hash_text(*plain));
        }
        Result<std::vector<std::uint8_t>> compressed = compress(*plain, file.key);
        if (!compressed) {
            return compressed.failure();
        }
        stored.push_back(StoredFile{file.key, std::move(compressed).value()});
    }
    std::sort(script_hashes.begin(), script_hashes.end());

    return write_output(output, render_table(stored, script_hashes));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: embed_gen <interface folder> <output .cpp>\n";
        return 2;
    }
    try {
        const Status generated = generate(argv[1], argv[2]);
        if (!generated) {
            std::cerr << "embed_gen: " << generated.error() << '\n';
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "embed_gen: " << error.what() << '\n';
        return 1;
    }
}
