/*
 * Fixes the rules that turn JSON, titles and file names into assignment records, and records back
 * into JSON, codes and folder text. The tests work on values in memory and need no project on
 * disk. Reading a stored record is strict and refuses it whole, while deriving one from details is
 * lenient and falls back to defaults. The last tests cover the helpers for escaping, number
 * parsing and Unicode text, whose limits show up again in the earlier cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assignment_info_maker.h"
#include "assignments/assignment_details.h"
#include "assignments/assignment_info.h"
#include "assignments/text_rules.h"
#include "assignments/whole_numbers.h"

namespace scoreharbour {
namespace {

using testing::make_info;
using Json = nlohmann::json;

TEST(ReadAssignmentInfo, DefaultsMissingKeysAndRefusesNullOrWrongTypes) {
    auto only_letter = read_assignment_info(Json{{"letter", "A"}});
    ASSERT_TRUE(only_letter);
    EXPECT_EQ(*only_letter, make_info("A", 0, ""));

    // "extra" holds null and does no harm because it is not one of the record's keys; a null in
    // "letter" below refuses the record.
    auto full = read_assignment_info(Json::parse(
        R"({"letter":"b","number":7.0,"name":"Lab","description":"d","category":"Labs","order":2,"extra":null})"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->number, 7u);  // a whole-valued number counts
    EXPECT_EQ(full->category, "Labs");
    EXPECT_EQ(full->order, 2u);

    // One bad field refuses the whole record instead of falling back to a default. 4294967296 is
    // one more than 32 bits can hold, and the last two inputs are not objects.
    for (const char* refused : {R"({"letter":null})", R"({"number":-1})", R"({"number":1.5})",
                                R"({"number":4294967296})", R"({"order":"2"})", R"({"name":3})", R"([])", R"("A3")"}) {
        EXPECT_FALSE(read_assignment_info(Json::parse(refused))) << refused;
    }
}

TEST(AssignmentInfoJson, WritesTheSixKeys) {
    // Whole objects are compared, so an added or missing key fails the test. The letter is written
    // as given, in lower case.
    Json written = assignment_info_json(make_info("a", 3, "Essay"));
    EXPECT_EQ(written, Json::parse(
                           R"({"letter":"a","number":3,"name":"Essay","description":"","category":"","order":0})"));
}

TEST(AssignmentCode, ExistsOnlyWithANumberAndReadsAnEmptyLetterAsA) {
    EXPECT_FALSE(assignment_code(make_info("A", 0, "Essay")));
    EXPECT_EQ(assignment_code(make_info(" b ", 2, ""))->text(), "B2");
    // An empty letter counts as "A" in the code, although the folder text for the same record is
    // "3 - Essay".
    EXPECT_EQ(assignment_code(make_info("", 3, "Essay"))->text(), "A3");
    // Upper-casing can lengthen the text: one character becomes two, so a letter is not always a
    // single character.
    EXPECT_EQ(assignment_code(make_info("\u00df", 1, ""))->letter, "SS");  // full case mapping
    // Codes compare after trimming and upper-casing, and the name plays no part.
    EXPECT_EQ(*assignment_code(make_info("a", 3, "x")), *assignment_code(make_info("A ", 3, "y")));
}

struct FolderTextCase {
    AssignmentInfo info;
    std::string expected;
};

class AssignmentFolderText : public ::testing::TestWithParam<FolderTextCase> {};

TEST_P(AssignmentFolderText, JoinsCodeAndTitle) {
    EXPECT_EQ(assignment_folder_text(GetParam().info), GetParam().expected);
}

// This is the text before characters unfit for folder names are removed. A blank record gives an
// empty string here, where assignment_folder_name gives no value.
INSTANTIATE_TEST_SUITE_P(Names, AssignmentFolderText,
                         ::testing::Values(FolderTextCase{make_info("b", 2, "  Essay  "), "B2 - Essay"},
                                           FolderTextCase{make_info("A", 0, "Essay"), "A - Essay"},
                                           FolderTextCase{make_info("", 3, "Essay"), "3 - Essay"},
                                           FolderTextCase{make_info("A", 3, ""), "A3"},
                                           FolderTextCase{make_info("", 0, "Essay"), "Essay"},
                                           FolderTextCase{make_info("", 0, "   "), ""}));

struct DetailsCase {
    // Kept as JSON text so that a failure can print it and so that 5 and 5.0 stay distinct inputs.
    std::string details;
    AssignmentInfo expected;
};

class InfoFromDetails : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(InfoFromDetails, DerivesLetterNumberAndName) {
    AssignmentInfo derived = info_from_details(Json::parse(GetParam().details));
    const auto& expected = GetParam().expected;
    EXPECT_EQ(derived.letter, expected.letter) << GetParam().details;
    EXPECT_EQ(derived.number, expected.number) << GetParam().details;
    EXPECT_EQ(derived.name, expected.name) << GetParam().details;
    // The inputs carry neither a category nor an order, so both must stay at their defaults.
    EXPECT_EQ(derived.category, "");
    EXPECT_EQ(derived.order, 0u);
}

// A code in the title needs a separator and a name after it: "B1 - Lab report" is split, while
// "A3" alone stays a name. The number field takes a code or plain digits once trimmed, so " c4 "
// gives C and 4 and " +12 " gives 12. "C4 - Other", "1a", 5.5, -2 and values beyond 32 bits are
// ignored, leaving letter A and number 0.
INSTANTIATE_TEST_SUITE_P(
    Details, InfoFromDetails,
    ::testing::Values(
        DetailsCase{R"({"assignmentTitle":"B1 - Lab report"})", make_info("B", 1, "Lab report")},
        DetailsCase{R"({"assignmentTitle":"  Essay ","assignmentNumber":" c4 "})", make_info("C", 4, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":"C4 - Other"})", make_info("A", 0, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":"1"})", make_info("A", 1, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":" +12 "})", make_info("A", 12, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":5})", make_info("A", 5, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":5.0})", make_info("A", 5, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":5.5})", make_info("A", 0, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":-2})", make_info("A", 0, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":"4294967296"})", make_info("A", 0, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":99999999999})", make_info("A", 0, "Essay")},
        DetailsCase{R"({"assignmentTitle":"Essay","assignmentNumber":"1a"})", make_info("A", 0, "Essay")},
        DetailsCase{R"({"assignmentTitle":"A3"})", make_info("A", 0, "A3")},
        DetailsCase{R"({"assignmentTitle":". . Intro","assignmentNumber":"2"})", make_info("A", 2, "Intro")},
        DetailsCase{R"({"assignmentTitle":null})", make_info("A", 0, "")},
        DetailsCase{R"({})", make_info("A", 0, "")}));

TEST(PlainDescription, StripsTagsDecodesOnceAndCutsLongText) {
    // A tag becomes a space, which keeps "chips" and "2" apart. Entities are decoded after the
    // tags are stripped, so the "<" from "&lt;" is not taken for the start of a tag.
    EXPECT_EQ(plain_description("<p>Fish &amp;amp; chips</p><p>2 &lt; 3</p>"), "Fish &amp; chips 2 < 3");
    // A second decoding pass would turn this into "<".
    EXPECT_EQ(plain_description("&amp;lt;"), "&lt;");
    EXPECT_EQ(plain_description("a&nbsp;&nbsp;b &gt; c"), "a b > c");
    // A stray ">" outside a tag is dropped, and in the next case an unclosed "<" swallows the rest
    // of the text.
    EXPECT_EQ(plain_description("1 > 0 <b>bold"), "1 0 bold");
    EXPECT_EQ(plain_description("kept <unclosed tag"), "kept");
    EXPECT_EQ(plain_description("  \n "), "");

    std::string long_text(300, 'x');
    std::string cut = plain_description(long_text);
    EXPECT_EQ(cut, std::string(237, 'x') + "\u2026");
    // Exactly 240 characters are kept whole. Longer text is cut to 237 plus the ellipsis, so the
    // result stays within the limit.
    std::string exactly(240, 'y');
    EXPECT_EQ(plain_description(exactly), exactly);
    // The cut counts characters and drops the whitespace before the ellipsis.
    std::string accented;
    // Each of these characters takes two bytes in UTF-8. The 237th character is the space, which
    // is dropped before the ellipsis, leaving 236 characters or 472 bytes.
    for (int i = 0; i < 236; ++i) accented += "\u00e9";
    accented += " more words follow here";
    EXPECT_EQ(plain_description(accented), accented.substr(0, 236 * 2) + "\u2026");

    auto derived = info_from_details(Json{{"assignmentTitle", "x"}, {"assignmentDescription", "<p>Hello</p>"}});
    EXPECT_EQ(derived.description, "Hello");
}

struct TitleCase {
    std::string details;
    std::optional<std::string> file;
    std::string expected_name;
};

class PickAssignmentTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(PickAssignmentTitle, NeverSettlesOnABareCode) {
    std::optional<std::filesystem::path> file;
    // The directory is made up; the expected names depend on the last path element alone.
    if (GetParam().file) file = std::filesystem::path("/somewhere") / *GetParam().file;
    AssignmentInfo picked = pick_assignment_title(Json::parse(GetParam().details), file);
    EXPECT_EQ(picked.name, GetParam().expected_name) << GetParam().details;
}

// A bare code such as "A3" is passed over, then "title" and "name" are tried, and the file name
// comes last. A file name counts when it starts with something to strip: "Lab 3 - Circuits - v2"
// gives "Circuits", but "Circuits.json" and "Final notes v3.json" give nothing. In
// "week_2-B7_final_draft_v03.docx" the week, the code and the version go and underscores become
// spaces, leaving "final draft". A "title" that is not a string is skipped.
INSTANTIATE_TEST_SUITE_P(
    Titles, PickAssignmentTitle,
    ::testing::Values(
        TitleCase{R"({"assignmentTitle":"A3 - Essay"})", "Lab 3 - Circuits - v2.json", "Essay"},
        TitleCase{R"({"assignmentTitle":"A3","assignmentNumber":"A3"})", "Lab 3 - Circuits - v2", "Circuits"},
        TitleCase{R"({"assignmentTitle":"A3","assignmentNumber":"A3"})", "Circuits.json", ""},
        TitleCase{R"({"assignmentTitle":"A3","assignmentNumber":"A3"})", std::nullopt, ""},
        TitleCase{R"({"assignmentTitle":"a3","assignmentNumber":"A3","title":" a3 ","name":"B2 - Poster"})",
                  std::nullopt, "Poster"},
        TitleCase{R"({"assignmentTitle":"","assignmentNumber":"3","assignmentName":"Reading log"})",
                  std::nullopt, "Reading log"},
        TitleCase{R"({"assignmentTitle":"","assignmentNumber":"3","title":7})", "A3 - Lab notes.json",
                  "Lab notes"},
        TitleCase{R"({"assignmentTitle":"","assignmentNumber":"3"})", "week_2-B7_final_draft_v03.docx",
                  "final draft"},
        TitleCase{R"({"assignmentTitle":"","assignmentNumber":"3"})", "Project 12 Bridge V2.json", "Bridge"},
        TitleCase{R"({"assignmentTitle":"","assignmentNumber":"3"})", "v3 notes.json", "notes"},
        TitleCase{R"({"assignmentTitle":"","assignmentNumber":"3"})", "Final notes v3.json", ""},
        TitleCase{R"({"assignmentTitle":"Fresh","assignmentNumber":"A3"})", "Other.json", "Fresh"}));

TEST(EscapeHtml, EscapesOnlyTheThreeCharacters) {
    // Quotes stay as they are, so the result suits text between tags and not attribute values.
    EXPECT_EQ(escape_html("a & b < c > d \"e\" 'f'"), "a &amp; b &lt; c &gt; d \"e\" 'f'");
    // Text that is already escaped is escaped again, so this must be applied once.
    EXPECT_EQ(escape_html("&lt;"), "&amp;lt;");
}

TEST(U32FromDigits, ReadsPlainDecimalWithinThirtyTwoBits) {
    struct Case {
        std::string text;
        std::optional<std::uint32_t> expected;
    };
    // One leading plus and leading zeros are accepted, but spaces are not, so a caller has to trim
    // first. 4294967295 is the largest 32-bit value; the next number gives no value instead of
    // wrapping to zero.
    for (const auto& item : std::vector<Case>{{"7", 7u},
                                              {"+7", 7u},
                                              {"007", 7u},
                                              {"4294967295", 4294967295u},
                                              {"4294967296", std::nullopt},
                                              {"", std::nullopt},
                                              {"+", std::nullopt},
                                              {"++7", std::nullopt},
                                              {"-1", std::nullopt},
                                              {" 7", std::nullopt},
                                              {"1a", std::nullopt},
                                              {"\u0667", std::nullopt}})  // an Arabic-Indic seven is no ASCII digit
        EXPECT_EQ(u32_from_digits(item.text), item.expected) << item.text;
}

TEST(TextRules, TrimsUnicodeWhitespaceAndMapsCase) {
    // The ideographic and no-break spaces at the ends count as whitespace, while the single space
    // inside is kept.
    EXPECT_EQ(text::trim("\u3000 a b\u00a0\t"), "a b");
    EXPECT_EQ(text::collapse_whitespace(" a \u2003\n b "), "a b");
    EXPECT_EQ(text::to_lower("\u00c9SSAI"), "\u00e9ssai");
    // The byte 0xFF cannot occur anywhere in valid UTF-8.
    EXPECT_FALSE(text::is_valid_utf8("\xff"));
    // Three characters in five bytes; a limit counted in bytes would cut accented text too early.
    EXPECT_EQ(text::character_count("\u00e9t\u00e9"), 3u);
}

}  // namespace
}  // namespace scoreharbour
