/*
 * Tests the path of an interface file from the build folder to the answer given for a request. The
 * lookup and serving tests build a small table in memory with TestTable, compress its files with
 * Brotli and ask resolve_key and serve for them. The hash tests compare SHA-256 and Base64 with
 * known results. The generator tests run the real executable on a temporary folder, read the C++
 * source it writes through GeneratedSource, and pass the recovered bytes back to serve, which ties
 * the writing side to the reading side.
 */
#include "embed/embedded_files.h"

#include <brotli/encode.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_folder.h"
#include "tools/embed_hash.h"

namespace fs = std::filesystem;
using scoreharbour::embed::EmbeddedEntry;
using scoreharbour::embed::EmbeddedTable;
using scoreharbour::embed::content_type_for;
using scoreharbour::embed::resolve_key;
using scoreharbour::embed::script_hashes;
using scoreharbour::embed::serve;
using scoreharbour::testing::contents_of;

// The build passes the generator's path (cmake/EmbedInterface.cmake).
#ifndef SCOREHARBOUR_EMBED_GEN
#error "SCOREHARBOUR_EMBED_GEN must name the embed_gen executable"
#endif

namespace {

// Works from the length of the view, so zero bytes inside it are kept, and a char such as '\xff'
// becomes 255.
std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> brotli(const std::vector<std::uint8_t>& plain) {
    // size has two roles: it goes in as the room available in stored and comes back as the number
    // of bytes written. Without the resize below, the unused end of the buffer would count as
    // stray bytes after the stream.
    std::size_t size = BrotliEncoderMaxCompressedSize(plain.size()) + 64;
    std::vector<std::uint8_t> stored(size);
    const BROTLI_BOOL ok = BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                                                 plain.size(), plain.data(), &size, stored.data());
    EXPECT_TRUE(ok);
    stored.resize(size);
    return stored;
}

// An in-memory table, laid out as the generator lays out the real one.
class TestTable {
public:
    // Takes plain content and stores it compressed, as serve expects to find it. Both add methods
    // return the table itself so that calls can be chained.
    TestTable& add(const std::string& key, std::string_view plain) { return add_stored(key, brotli(bytes_of(plain))); }

    // Stores the bytes just as given, which lets a test plant a stream that is not valid Brotli. A
    // key added twice keeps the later content.
    TestTable& add_stored(const std::string& key, std::vector<std::uint8_t> stored) {
        stored_[key] = std::move(stored);
        return *this;
    }

    // The entries are given pointers into stored_, so this object must outlive the table and must
    // not change while the table is in use. That is why the tests keep it in a named variable
    // instead of calling table() on a temporary. A second call rebuilds entries_ from the start.
    EmbeddedTable table() {
        entries_.clear();
        for (const auto& [key, stored] : stored_) {  // std::map keeps byte order
            entries_.push_back(EmbeddedEntry{key, stored.data(), stored.size()});
        }
        return EmbeddedTable{entries_, {}};
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> stored_;
    std::vector<EmbeddedEntry> entries_;
};

constexpr std::string_view page = "<!doctype html><div id=\"root\"></div>";

// The odd keys at the end must really exist: were they missing, a lax decoder would also fall back
// to the page and the lookup test could not tell the difference. The bytes ED A0 80 would decode
// to U+D800 and F4 90 80 80 to U+110000, neither of which is a valid character. The literal before
// "about" is split because a hex escape takes in every hex digit that follows, and "ab" would be
// read as part of it.
TestTable site() {
    TestTable files;
    files.add("/index.html", page)
        .add("/assets/index-SXhhv53Z.js", "console.log('main');")
        .add("/about.html", "<p>about</p>")
        .add("/docs/index.html", "<p>docs</p>")
        .add("/docs/guide", "guide")
        .add("/Readme.txt", "read me")
        .add("/a b.txt", "spaced")
        .add("/caf\xc3\xa9.txt", "accented")
        // Keys that only a lax decoder would reach.
        .add("/100%.txt", "literal percent")
        .add("/latin\xe9.txt", "not UTF-8")
        .add("/\xc0\xaf" "about", "overlong slash")
        .add("/\xed\xa0\x80", "surrogate")
        .add("/\xf4\x90\x80\x80", "above U+10FFFF")
        .add("/caf\xc3", "cut short");
    return files;
}

struct LookupCase {
    std::string_view request_path;
    std::string_view expected_key;
};

// Fixes the order of the steps in a lookup: drop one trailing slash, decode the percent escapes
// once, supply a missing leading slash, then try the name itself and its ".html" and "/index.html"
// forms, and at last the page. For example, "%2Fabout" decodes to "/about" and finds
// "/about.html". "/docs%2F" has no plain slash to drop, decodes to "/docs/" and ends at the page.
// "/100%25.txt" becomes "/100%.txt" and is not decoded a second time.
TEST(EmbedLookup, ResolvesRequestPathsToKeys) {
    TestTable files = site();
    const EmbeddedTable table = files.table();
    const LookupCase cases[] = {
        // the page
        {"", "/index.html"},
        {"/", "/index.html"},
        {"/index.html", "/index.html"},
        {"/index", "/index.html"},
        // exact keys, with or without the leading slash
        {"/assets/index-SXhhv53Z.js", "/assets/index-SXhhv53Z.js"},
        {"assets/index-SXhhv53Z.js", "/assets/index-SXhhv53Z.js"},
        // unknown names fall back to the page, never to "not found"
        {"/assets/x.js", "/index.html"},
        {"/assets/", "/index.html"},
        {"/nothing/here.png", "/index.html"},
        // letter case counts
        {"/Readme.txt", "/Readme.txt"},
        {"/readme.txt", "/index.html"},
        {"/Index.html", "/index.html"},
        {"/ABOUT", "/index.html"},
        // the ".html" and "/index.html" forms
        {"/about", "/about.html"},
        {"/docs", "/docs/index.html"},
        // one trailing slash is dropped, not two
        {"/docs/", "/docs/index.html"},
        {"/docs/guide/", "/docs/guide"},
        {"/assets/index-SXhhv53Z.js/", "/assets/index-SXhhv53Z.js"},
        {"/docs//", "/index.html"},
        // percent escapes, either letter case of hex digit
        {"/a%20b.txt", "/a b.txt"},
        {"/a b.txt", "/a b.txt"},
        {"/caf%C3%A9.txt", "/caf\xc3\xa9.txt"},
        {"/caf%c3%a9.txt", "/caf\xc3\xa9.txt"},
        {"/%61bout", "/about.html"},
        {"%2Fabout", "/about.html"},
        // an escaped slash is decoded after the trailing one is dropped
        {"/docs%2F", "/index.html"},
        {"/100%25.txt", "/100%.txt"},
        // malformed escapes and invalid UTF-8 match nothing, not even a key
        // spelled exactly like them
        {"/100%.txt", "/index.html"},
        {"/latin%E9.txt", "/index.html"},
        {"/latin\xe9.txt", "/index.html"},
        {"/about%", "/index.html"},
        {"/about%2", "/index.html"},
        {"/%zzabout", "/index.html"},
        {"/a%2 b.txt", "/index.html"},
        {"/caf%E9.txt", "/index.html"},
        {"/%C0%AFabout", "/index.html"},
        {"/%ED%A0%80", "/index.html"},
        {"/%F4%90%80%80", "/index.html"},
        {"/caf%C3", "/index.html"},
    };
    for (const LookupCase& lookup : cases) {
        const std::optional<std::string> key = resolve_key(table, lookup.request_path);
        // ASSERT, because reading an empty optional on the next line would be undefined behaviour.
        ASSERT_TRUE(key.has_value()) << lookup.request_path;
        EXPECT_EQ(*key, lookup.expected_key) << "request path \"" << lookup.request_path << "\"";
    }
}

// The fallback is itself a key of the table, so without "/index.html" an unknown path has nothing
// to fall back to. resolve_key then returns an empty optional, and serve turns that into a
// sentence with the request path in it.
TEST(EmbedLookup, TableWithoutThePageAnswersNothingForUnknownPaths) {
    TestTable files;
    files.add("/assets/main.js", "1;");
    const EmbeddedTable table = files.table();

    EXPECT_EQ(resolve_key(table, "/assets/main.js"), "/assets/main.js");
    EXPECT_EQ(resolve_key(table, "/"), std::nullopt);

    const auto served = serve(table, "/missing");
    ASSERT_FALSE(served.ok());
    EXPECT_EQ(served.error(), "Could not serve /missing: the embedded files have no /index.html.");
}

TEST(EmbedServe, AnswersPlainBytesWithTheResolvedKeysContentType) {
    TestTable files = site();
    const EmbeddedTable table = files.table();

    const auto script = serve(table, "/assets/index-SXhhv53Z.js");
    ASSERT_TRUE(script.ok()) << script.error();
    EXPECT_EQ(script->key, "/assets/index-SXhhv53Z.js");
    EXPECT_EQ(script->bytes, bytes_of("console.log('main');"));
    EXPECT_EQ(script->content_type, "text/javascript");

    // A fallback answers the page with the page's own type.
    const auto fallback = serve(table, "/assets/x.js");
    ASSERT_TRUE(fallback.ok()) << fallback.error();
    EXPECT_EQ(fallback->key, "/index.html");
    EXPECT_EQ(fallback->bytes, bytes_of(page));
    EXPECT_EQ(fallback->content_type, "text/html");
}

// Only the part after the last dot of the last path segment counts: "index-SXhhv53Z.js.map" is
// typed by "map", and the dot in the folder "assets.js" does not make "README" a script. Names
// without an extension, and extensions that are not listed such as "txt", get the general binary
// type.
TEST(EmbedServe, ContentTypeFollowsTheExtension) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-SXhhv53Z.js", "text/javascript"},
        {"/assets/pdf.worker.min-qwK7q_zL.mjs", "text/javascript"},
        {"/assets/index-DqBGBM4C.css", "text/css"},
        {"/logo192.png", "image/png"},
        {"/favicon.ico", "image/x-icon"},
        {"/icon.svg", "image/svg+xml"},
        {"/manifest.json", "application/json"},
        {"/Example-Class-List.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"/assets/font.woff2", "font/woff2"},
        {"/assets/module.wasm", "application/wasm"},
        {"/assets/index-SXhhv53Z.js.map", "application/json"},
        {"/robots.txt", "application/octet-stream"},
        {"/assets.js/README", "application/octet-stream"},
        {"/LICENSE", "application/octet-stream"},
    };
    for (const auto& [key, content_type] : cases) {
        EXPECT_EQ(content_type_for(key), content_type) << key;
    }
}

TEST(EmbedServe, DecodesEveryStoredSizeBackToItsContent) {
    // The worker-address module: so short that compression gains nothing.
    const std::string tiny =
        "const workerSrc = new URL(\"pdf.worker.min-qwK7q_zL.mjs\", import.meta.url).href;export{w};";

    // The seed is fixed and the C++ standard defines the exact output of mt19937, so the same 500
    // bytes are tested on each run. The cast below keeps the lowest 8 bits of each number.
    std::mt19937 random(7);
    std::string incompressible(500, '\0');
    for (char& c : incompressible) {
        c = static_cast<char>(random());
    }

    // Shrinks far below a quarter, so the decode buffer has to grow many times.
    std::string repetitive;
    // Each row is 7 bytes long, as in "row 3;\n", which makes 280000 bytes in total.
    for (int i = 0; i < 40000; ++i) {
        repetitive += "row " + std::to_string(i % 10) + ";\n";
    }

    TestTable files;
    files.add("/index.html", page)
        .add("/assets/pdf.worker.min-DCGKxesd.js", tiny)
        .add("/empty.txt", "")
        .add("/random.bin", incompressible)
        .add("/rows.txt", repetitive);
    const EmbeddedTable table = files.table();

    // The plain texts are held by pointer, so they are not copied and must stay alive until the
    // loop is done.
    const std::pair<std::string_view, const std::string*> cases[] = {
        {"/assets/pdf.worker.min-DCGKxesd.js", &tiny},
        {"/random.bin", &incompressible},
        {"/rows.txt", &repetitive},
    };
    for (const auto& [key, plain] : cases) {
        const auto served = serve(table, key);
        ASSERT_TRUE(served.ok()) << served.error();
        EXPECT_EQ(served->key, key);
        EXPECT_EQ(served->bytes, bytes_of(*plain)) << key;
    }

    // An empty file is not an empty stream: Brotli still writes an end marker, so there is
    // something stored that decodes to zero bytes. A stored length of zero is an error, as the
    // next test shows.
    const auto empty = serve(table, "/empty.txt");
    ASSERT_TRUE(empty.ok()) << empty.error();
    EXPECT_TRUE(empty->bytes.empty());
}

TEST(EmbedServe, CorruptStreamFailsWithOneSentenceNamingTheKey) {
    // Long enough to give a stream that can be cut in half. The half lacks its end, so the decoder
    // runs out of input before the content is complete.
    const std::vector<std::uint8_t> good = brotli(bytes_of(std::string(3000, 'x') + "tail of the script"));
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<std::uint8_t> stray = good;
    // The stream before this byte is complete and decodes well, so the error depends on serve
    // noticing that input is left over.
    stray.push_back(0x00);
    std::vector<std::uint8_t> garbage = bytes_of("this was never a Brotli stream");

    const std::pair<std::string_view, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"followed by stray bytes", stray},
        {"garbage", garbage},
    };
    // Each damaged stream gets a fresh table that also holds a good page, to show that the fault
    // stays with its own key.
    for (const auto& [label, stored] : cases) {
        TestTable files;
        files.add("/index.html", page).add_stored("/assets/broken.js", stored);
        const EmbeddedTable table = files.table();

        const auto served = serve(table, "/assets/broken.js");
        ASSERT_FALSE(served.ok()) << label;
        // The end of the sentence may differ from case to case, so only its start, its full stop
        // and the absence of a line break are checked.
        EXPECT_TRUE(served.error().starts_with("Could not decode the embedded file /assets/broken.js: "))
            << label << ": " << served.error();
        EXPECT_TRUE(served.error().ends_with(".")) << served.error();
        EXPECT_EQ(served.error().find('\n'), std::string::npos) << served.error();

        // The rest of the table is unaffected.
        EXPECT_TRUE(serve(table, "/").ok()) << label;
    }
}

TEST(EmbedHash, Sha256AndBase64MatchPublishedVectors) {
    using scoreharbour::embed_tools::base64;
    using scoreharbour::embed_tools::sha256;
    // A SHA-256 digest has 32 bytes, which Base64 writes as 44 characters with a single "=" at the
    // end. Padding adds one byte and an 8-byte length: 55 bytes of message just fill a 64-byte
    // block, 56 need a second block, and 64 fill one block and leave the padding to another. A
    // million bytes are exactly 15625 blocks, so padding takes a further one there too.
    const auto digest_text = [](std::string_view message) { return base64(sha256(bytes_of(message))); };

    // Lengths around the 55/56/64-byte padding boundaries and several blocks.
    EXPECT_EQ(digest_text(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
    EXPECT_EQ(digest_text("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    EXPECT_EQ(digest_text("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE=");
    EXPECT_EQ(digest_text(std::string(55, 'a')), "n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg=");
    EXPECT_EQ(digest_text(std::string(56, 'a')), "s1Q5pKxvCUi21vnjxq8PX1kM4g8b3nCQ73lwaG7Gc4o=");
    EXPECT_EQ(digest_text(std::string(64, 'a')), "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs=");
    EXPECT_EQ(digest_text(std::string(1000000, 'a')), "zcduXJkU+5KBocfihNc+Z/GAmkiklyAOBG05zMcRLNA=");

    // Covers each remainder modulo three: one byte left over gives two characters and "==", two
    // give three and "=". The bytes FF FE split into the 6-bit values 63, 63 and 56, written
    // "//4=", which reaches the last character of the alphabet and would go wrong if the bytes
    // were treated as signed.
    const std::pair<std::string_view, std::string_view> encodings[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe", "//4="},
    };
    for (const auto& [plain, encoded] : encodings) {
        EXPECT_EQ(base64(bytes_of(plain)), encoded) << plain;
    }
}

// --- The generator, run as the build runs it ---------------------------------

class EmbedGenerator : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root_ / "home" / "Documents"); }

    void write(const std::string& relative, std::string_view content) {
        folder_.write("build/" + relative, std::string(content));
    }

    fs::path interface_dir() const { return root_ / "build"; }

    // An exit_code of -1 means that the generator could not be started or did not end by a normal
    // exit.
    struct Run {
        int exit_code;
        std::string error_output;
    };

    // Runs the generator without a shell, in a home of its own.
    Run generate(const fs::path& output) {
        // These strings need names of their own because argv and envp below hold bare pointers
        // into them, which must stay valid until posix_spawn returns.
        const std::string generator = SCOREHARBOUR_EMBED_GEN;
        const std::string folder = interface_dir().string();
        const std::string target = output.string();
        const std::string errors = (root_ / "stderr.txt").string();
        const std::string home = "HOME=" + (root_ / "home").string();

        // Both arrays must end with a null pointer, which is how posix_spawn finds their length.
        // The casts satisfy its parameter type, and the strings are not modified.
        std::vector<char*> argv = {const_cast<char*>(generator.c_str()), const_cast<char*>(folder.c_str()),
                                   const_cast<char*>(target.c_str()), nullptr};
        // The child gets HOME and no other variable, so the settings of the person or machine
        // running the tests cannot change its output.
        std::vector<char*> envp = {const_cast<char*>(home.c_str()), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's error output goes to a file instead of a pipe, so it cannot block on a full
        // pipe while this process waits for it. O_TRUNC clears the text of an earlier run in the
        // same test.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, generator.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number itself, and zero means success.
        if (spawned != 0) {
            ADD_FAILURE() << "could not start " << generator;
            return {-1, {}};
        }
        int status = 0;
        // Waiting comes before reading: only after the child has ended is its error output
        // complete. It also keeps the child from remaining as a zombie.
        waitpid(child, &status, 0);
        std::ifstream in(errors);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    }

    // folder_ must be declared before root_, since members are initialised in this order and root_
    // refers to a path that folder_ owns.
    scoreharbour::testing::TestFolder folder_;
    const fs::path& root_ = folder_.path();
};

// Reads back the string literals of the generated source, as the compiler
// would: adjacent literals join, and only the escapes the generator writes
// are accepted.
class GeneratedSource {
public:
    explicit GeneratedSource(std::string text) : text_(std::move(text)) {}

    // The bytes of the literals that follow `marker`.
    std::vector<std::uint8_t> literal_after(std::string_view marker) const {
        std::size_t at = text_.find(marker);
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the function then returns early with nothing.
        EXPECT_NE(at, std::string::npos) << marker;
        if (at == std::string::npos) {
            return {};
        }
        at += marker.size();
        std::vector<std::uint8_t> bytes;
        for (;;) {
            // Only spaces and line breaks may stand between literals that belong together.
            // Anything else, normally the closing semicolon, ends the run.
            while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\n')) {
                ++at;
            }
            if (at >= text_.size() || text_[at] != '"') {
                return bytes;
            }
            at = read_literal(at + 1, bytes);
        }
    }

    // Every single literal in order from `from` to `to`.
    std::vector<std::string> literals_between(std::string_view from, std::string_view to) const {
        std::vector<std::string> found;
        std::size_t at = text_.find(from);
        // The search for the end begins at the start marker, so an earlier "};" in the source is
        // not taken for it.
        const std::size_t end = text_.find(to, at);
        EXPECT_NE(at, std::string::npos) << from;
        EXPECT_NE(end, std::string::npos) << to;
        if (at == std::string::npos || end == std::string::npos) {
            return found;
        }
        // Each literal is kept apart here, unlike in literal_after. read_literal returns the
        // position behind the closing quote, so an escaped quote inside a key is never mistaken
        // for the start of the next literal.
        while ((at = text_.find('"', at)) != std::string::npos && at < end) {
            std::vector<std::uint8_t> bytes;
            at = read_literal(at + 1, bytes);
            found.emplace_back(bytes.begin(), bytes.end());
        }
        return found;
    }

    const std::string& text() const { return text_; }

private:
    // Expects at to be the first character after the opening quote, appends the decoded bytes and
    // returns the position after the closing quote. Both callers depend on that result to go on
    // from the right place.
    std::size_t read_literal(std::size_t at, std::vector<std::uint8_t>& bytes) const {
        while (at < text_.size() && text_[at] != '"') {
            const char c = text_[at];
            EXPECT_NE(c, '\n') << "a literal runs past the end of its line";
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control byte in a literal";
            EXPECT_LT(static_cast<unsigned char>(c), 0x7f) << "raw non-ASCII byte in a literal";
            if (c != '\\') {
                EXPECT_NE(c, '?') << "unescaped '?' could start a trigraph";
                bytes.push_back(static_cast<std::uint8_t>(c));
                ++at;
                continue;
            }
            const char next = text_[at + 1];
            if (next == '"' || next == '\\' || next == '?') {
                bytes.push_back(static_cast<std::uint8_t>(next));
                at += 2;
                continue;
            }
            // Exactly three octal digits, so a digit after the escape stays a character.
            int value = 0;
            // Reads the digits in base 8: "\303" gives 3 * 64 + 0 * 8 + 3 = 195, which is 0xC3.
            // The step of 4 below covers the backslash and the three digits.
            for (int k = 1; k <= 3; ++k) {
                const char digit = text_[at + static_cast<std::size_t>(k)];
                EXPECT_TRUE(digit >= '0' && digit <= '7') << "unexpected escape at " << at;
                value = value * 8 + (digit - '0');
            }
            bytes.push_back(static_cast<std::uint8_t>(value));
            at += 4;
        }
        return at + 1;
    }

    std::string text_;
};

TEST_F(EmbedGenerator, WritesSortedKeysDecodableDataAndScriptHashes) {
    std::string every_byte;
    for (int i = 0; i < 256; ++i) {
        every_byte += static_cast<char>(i);
    }
    // Quotes, '?' and non-ASCII in a key must survive as a C++ literal.
    const std::string accented_name = "caf\xc3\xa9 \"q\"?.json";
    const std::map<std::string, std::string> plain = {
        {"/index.html", std::string(page)},
        {"/assets/main.js", "abc"},
        {"/assets/worker.mjs", ""},
        {"/assets/style.css", "body{margin:0}"},
        {"/Zeta.png", every_byte},
        {"/docs/guide/index.html", "<p>guide</p>"},
        {"/sub dir/" + accented_name, "{\"a\":1}"},
    };
    for (const auto& [key, content] : plain) {
        // The generator adds the leading slash to its keys, while write() takes a path relative to
        // the build folder, so the slash is removed here.
        write(key.substr(1), content);
    }

    const fs::path output = root_ / "out" / "interface_files.cpp";
    const Run run = generate(output);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    const GeneratedSource source(contents_of(output));

    // Keys in byte order ("Z" before "a"), each pointing at its own data.
    const std::vector<std::string> keys = source.literals_between("EmbeddedEntry entries[]", "};");
    const std::vector<std::string> expected_keys = {
        "/Zeta.png",
        "/assets/main.js",
        "/assets/style.css",
        "/assets/worker.mjs",
        "/docs/guide/index.html",
        "/index.html",
        "/sub dir/" + accented_name,
    };
    ASSERT_EQ(keys, expected_keys);

    std::vector<std::vector<std::uint8_t>> stored;
    std::vector<EmbeddedEntry> entries;
    stored.reserve(keys.size());
    // The number in each array name is the position of its key in the sorted list, which is how a
    // key and its data are matched here.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string name = "file_" + std::to_string(i);
        // The array is initialised from a string literal and therefore has a terminating zero at
        // its end. The "- 1" keeps that zero out of the data, where it would count as a stray byte
        // after the Brotli stream.
        EXPECT_NE(source.text().find(", " + name + ", sizeof(" + name + ") - 1}"), std::string::npos) << name;
        stored.push_back(source.literal_after("unsigned char " + name + "[] ="));
    }
    // Runs as a second loop so that the data pointers are taken only once stored is complete.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        entries.push_back(EmbeddedEntry{keys[i], stored[i].data(), stored[i].size()});
    }
    const EmbeddedTable table{entries, {}};
    for (const std::string& key : keys) {
        const auto served = serve(table, key);
        ASSERT_TRUE(served.ok()) << served.error();
        EXPECT_EQ(served->key, key);
        // Comparing with the original content proves more than the array names do: two files whose
        // data had been swapped would still have matching names, but would fail here.
        EXPECT_EQ(served->bytes, bytes_of(plain.at(key))) << key;
    }

    // One hash per .js/.mjs file, of its plain content, sorted as text.
    const std::vector<std::string> hashes = source.literals_between("script_hash_texts[]", "};");
    const std::vector<std::string> expected_hashes = {
        "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='",  // ""
        "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='",  // "abc"
    };
    EXPECT_EQ(hashes, expected_hashes);
    // The generator and the function in the shared header must agree on the complete form, with
    // its single quotes and "sha256-" prefix, which is how a Content-Security-Policy names a
    // script by hash.
    EXPECT_EQ(scoreharbour::embed_tools::script_hash_text(bytes_of("abc")), expected_hashes[1]);

    // The same folder gives the same source, byte for byte.
    const fs::path again = root_ / "out" / "again.cpp";
    // A second run into another file must not differ, so neither the output path nor the order in
    // which the folder is listed may leave a trace in the source.
    ASSERT_EQ(generate(again).exit_code, 0);
    EXPECT_EQ(contents_of(again), source.text());
}

TEST_F(EmbedGenerator, FolderWithoutScriptsGetsAnEmptyHashList) {
    write("index.html", page);
    write("style.css", "p{}");

    const fs::path output = root_ / "interface_files.cpp";
    const Run run = generate(output);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    const std::string text = contents_of(output);
    // C++ allows no array of length zero, so the hash list cannot be written as an empty array and
    // has to appear as "{}" in the table itself.
    EXPECT_NE(text.find("constexpr EmbeddedTable table{entries, {}};"), std::string::npos) << text;
    EXPECT_EQ(text.find("sha256"), std::string::npos);
}

TEST_F(EmbedGenerator, RefusesAMissingFolderOrOneWithoutThePage) {
    const fs::path output = root_ / "interface_files.cpp";

    // This run must come before the first write(), which creates the build folder.
    const Run missing = generate(output);
    EXPECT_NE(missing.exit_code, 0);
    EXPECT_NE(missing.error_output.find("does not exist: build the interface first with `npm --prefix ui run build`."),
              std::string::npos)
        << missing.error_output;
    // A refused run must leave no output behind, or a later build step could compile a source file
    // that is incomplete.
    EXPECT_FALSE(fs::exists(output));

    // Now the folder exists and holds a script but no index.html, which calls for a different
    // sentence from the one above.
    write("assets/main.js", "1;");
    const Run without_page = generate(output);
    EXPECT_NE(without_page.exit_code, 0);
    EXPECT_NE(without_page.error_output.find("has no index.html"), std::string::npos) << without_page.error_output;
    EXPECT_FALSE(fs::exists(output));
}

}  // namespace
