/*
 * Runs names through parse_assignment_code and compares the letter, number, name and version read
 * from them, or checks that nothing is read. The cases form a table of CodeCase rows, built with
 * the code helper and fed to one parameterised test. padded_version, which writes a version number
 * with leading zeros, is checked on its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "assignments/assignment_code.h"

namespace scoreharbour {
namespace {

struct CodeCase {
    std::string text;
    std::optional<ParsedAssignmentCode> expected;
};

ParsedAssignmentCode code(std::string letter, std::uint32_t number, std::string name,
                          std::optional<std::string> version = std::nullopt) {
    return {std::move(letter), number, std::move(name), std::move(version)};
}

class ParseAssignmentCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ParseAssignmentCode, ReadsLetterNumberNameAndVersion) {
    const auto& item = GetParam();
    auto parsed = parse_assignment_code(item.text);
    // Both sides must agree on whether there is a code before the fields are compared, since the
    // lines below dereference both optionals; ASSERT ends the test on a mismatch.
    ASSERT_EQ(parsed.has_value(), item.expected.has_value()) << item.text;
    if (!parsed) return;
    EXPECT_EQ(parsed->letter, item.expected->letter) << item.text;
    EXPECT_EQ(parsed->number, item.expected->number) << item.text;
    EXPECT_EQ(parsed->name, item.expected->name) << item.text;
    EXPECT_EQ(parsed->version, item.expected->version) << item.text;
}

// In the first row the trailing (2) is dropped and v002 behind the separator becomes the version,
// leaving Essay. The number must fit 32 bits: 4294967295 is read, 4294967296 gives no code.
// Versions come out padded, so v2 is expected as 002, while the five digits of v12345 stay part of
// the name.
INSTANTIATE_TEST_SUITE_P(
    Names, ParseAssignmentCode,
    ::testing::Values(
        CodeCase{"A3 - Essay - v002 (2)", code("A", 3, "Essay", "002")},
        CodeCase{"b12_Lab_report", code("B", 12, "Lab report")},
        CodeCase{"A3", code("A", 3, "")},
        CodeCase{"Essay", std::nullopt},
        CodeCase{"3A", std::nullopt},
        CodeCase{"", std::nullopt},
        CodeCase{"   ", std::nullopt},
        CodeCase{"A - Essay", std::nullopt},  // no digits
        CodeCase{"A3 - Essay (copy)", code("A", 3, "Essay (copy)")},
        CodeCase{"A3 - Essay ()", code("A", 3, "Essay")},
        CodeCase{"A3 - Review - v12345", code("A", 3, "Review - v12345")},
        CodeCase{"A0 - Intro", code("A", 0, "Intro")},
        CodeCase{"A99999999999", std::nullopt},
        CodeCase{"A4294967295 x", code("A", 4294967295u, "x")},
        CodeCase{"A4294967296", std::nullopt},
        CodeCase{"A007: Quiz", code("A", 7, "Quiz")},
        CodeCase{"c2.Notes", code("C", 2, "Notes")},
        CodeCase{"A3 v2", code("A", 3, "", "002")},
        CodeCase{"A3-v1234", code("A", 3, "", "1234")},
        CodeCase{"A3 - Essay_v7", code("A", 3, "Essay", "007")},
        CodeCase{"A3 - Movie review", code("A", 3, "Movie review")},  // "v" inside a word
        CodeCase{"A3 - Essayv2", code("A", 3, "Essayv2")},            // not after a separator
        CodeCase{"A3 - v2 draft", code("A", 3, "v2 draft")},          // digits must run to the end
        CodeCase{"A3 - Essay - v2 - v3", code("A", 3, "Essay - v2", "003")},  // only the last "v"
        CodeCase{"  d5 \t Big   lab\u00a0 two  ", code("D", 5, "Big lab two")},
        CodeCase{"A3 - Essay (12)", code("A", 3, "Essay")},
        CodeCase{"A3 (2) x", code("A", 3, "(2) x")}));

// Three is a minimum width and not a limit: 7 gains two zeros, 1234 is kept whole.
TEST(PaddedVersion, KeepsAtLeastThreeDigits) {
    EXPECT_EQ(padded_version(0), "000");
    EXPECT_EQ(padded_version(7), "007");
    EXPECT_EQ(padded_version(12), "012");
    EXPECT_EQ(padded_version(1234), "1234");
}

}  // namespace
}  // namespace scoreharbour
