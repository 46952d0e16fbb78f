#include <gtest/gtest.h>

#include <string>

#include "lib/command.h"

// The answers' own writer must put on the wire exactly what the JSON library
// writes, bad bytes included, for every kind of value and string.

namespace scoreharbour {
namespace {

std::string library_text(const OrderedJson& value) { return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

// Long enough for the answers' own writer, which takes over from the library at a few KiB.
std::string lengthened(const std::string& text) {
    std::string out = text;
    while (out.size() < 8192) out += text.empty() ? std::string("x") : text;
    return out;
}

TEST(AnswerText, WritesWhatTheLibraryWrites) {
    std::string every_control;
    for (char c = 1; c < 0x20; ++c) every_control += c;
    const std::string strings[] = {
        "",
        "plain words",
        "quote \" and backslash \\ and slash /",
        every_control,
        std::string("NUL \0 inside", 12),
        "del \x7f",
        "Zoë, 中文, 😀",
        "lone \xff byte",
        "cut \xe4\xb8 short",
        "overlong \xc0\x80",
        "surrogate \xed\xa0\x80",
        "\xf4\x90\x80\x80 past the last code point",
    };
    for (const auto& short_text : strings) {
        SCOPED_TRACE(short_text);
        const auto text = lengthened(short_text);
        const OrderedJson value = text;
        EXPECT_EQ(answer_text(value), library_text(value));
        // Short keys and values beside a long one go through the same writer.
        const OrderedJson keyed = {{short_text, text}, {"short", short_text}};
        EXPECT_EQ(answer_text(keyed), library_text(keyed));
    }

    const OrderedJson composite = {
        {"path", "/home/a/b \"c\".json"},
        {"contents", lengthened("{\"grades\":{\"s1\":{\"rawScore\":4}}}\n")},
        {"numbers", {0, -3, 18446744073709551615ULL, 2.5, 1e300, -0.0}},
        {"flags", {true, false, nullptr}},
        {"empty", {{"object", OrderedJson::object()}, {"array", OrderedJson::array()}}},
        {"z", 1},
        {"a", {{"nested", {{"deeper", {"é"}}}}}},
    };
    EXPECT_EQ(answer_text(composite), library_text(composite));
}

}  // namespace
}  // namespace scoreharbour
