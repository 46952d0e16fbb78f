/*
 * Checks the helpers that turn free text into file names, repair and trim UTF-8, and find a free
 * name in a folder. The text helpers are pure, so tables of input and expected result are enough
 * for them. The free-name tests look at the disk, so they work in a TestFolder and plant the names
 * that must count as taken. Byte escapes in the literals matter: they carry broken UTF-8 that the
 * helpers must survive.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/file_names.h"
#include "storage/unicode_text.h"
#include "test_folder.h"

namespace scoreharbour {
namespace {

// An empty optional in usable means the text leaves no name at all, which is a different answer
// from an empty string.
struct NameCase {
    std::string text;
    std::optional<std::string> usable;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside NameCase. The
// quotes make blanks at either end visible in a failure.
void PrintTo(const NameCase& item, std::ostream* out) { *out << "\"" << item.text << "\""; }

class UsableFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(UsableFileName, FollowsTheNameRules) { EXPECT_EQ(usable_file_name(GetParam().text), GetParam().usable); }

// For "  Week 1:  Intro  " the colon becomes a blank, the run of blanks shrinks to one and the
// ends are trimmed. Blanks and full stops at the end go together, so "report . ." gives "report",
// while a leading full stop stays.
INSTANTIATE_TEST_SUITE_P(
    Table, UsableFileName,
    ::testing::Values(NameCase{"  Week 1:  Intro  ", "Week 1 Intro"}, NameCase{"A/B\\C", "A B C"},
                      NameCase{"Notes...", "Notes"}, NameCase{"report . .", "report"}, NameCase{"...", std::nullopt},
                      NameCase{"  ", std::nullopt}, NameCase{"", std::nullopt},
                      NameCase{"<>:\"/\\|?*", std::nullopt}, NameCase{"Lab\t2\r\nfinal", "Lab 2 final"},
                      NameCase{"no\u00A0break\u3000wide", "no break wide"},
                      NameCase{"a\u0085b\u009Fc\x7F" "d", "a b c d"}, NameCase{"Ünïcode ✓", "Ünïcode ✓"},
                      NameCase{"CON", "CON"}, NameCase{".hidden", ".hidden"}, NameCase{"MiXed Case", "MiXed Case"},
                      NameCase{std::string(130, 'x'), std::string(120, 'x')},
                      // The cut comes last, so it may end in a blank or a full stop.
                      NameCase{std::string(119, 'x') + " y", std::string(119, 'x') + " "},
                      NameCase{std::string(119, 'x') + ".y", std::string(119, 'x') + "."},
                      // Characters, not bytes: 130 two-byte letters give 120 letters.
                      NameCase{[] {
                                   // The input is 260 bytes and the expected result 240, so a
                                   // limit of 120 bytes would leave only 60 letters and fail here.
                                   std::string text;
                                   for (int i = 0; i < 130; ++i) text += "é";
                                   return text;
                               }(),
                               [] {
                                   std::string text;
                                   for (int i = 0; i < 120; ++i) text += "é";
                                   return text;
                               }()}));

TEST(ReplaceForbiddenNameChars, BlanksEachForbiddenCharacterAndKeepsTheRest) {
    EXPECT_EQ(replace_forbidden_name_chars("a<b>c:d\"e/f\\g|h?i*j"), "a b c d e f g h i j");
    // The length 3 keeps the NUL inside the string. U+0080 and U+009F take two bytes each but give
    // one blank each, so four blanks follow the y. U+00A0 is kept.
    EXPECT_EQ(replace_forbidden_name_chars(std::string("x\0y", 3) + "\x1F\x7F\u0080\u009F\u00A0"), "x y    \u00A0");
    // Runs and ends are left as they are here; usable_file_name is the one that shrinks and trims.
    EXPECT_EQ(replace_forbidden_name_chars("  two  blanks "), "  two  blanks ");
}

TEST(UnicodeText, InvalidSequencesBecomeOneReplacementEach) {
    EXPECT_TRUE(is_valid_utf8("plain ✓ \U0001F600"));
    // In order: a byte that starts no sequence, an overlong form, a surrogate, a value above
    // U+10FFFF, and a sequence cut off after two of its three bytes.
    for (std::string bad : {"\xff", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
        EXPECT_FALSE(is_valid_utf8(bad)) << bad;
    EXPECT_EQ(utf8_lossy("a\xE2\x82z"), "a\uFFFDz");           // a cut-off sequence is one fault
    EXPECT_EQ(utf8_lossy("a\xff\xfe" "b"), "a\uFFFD\uFFFDb");  // two stray bytes, two faults
    EXPECT_TRUE(is_blank_text(" \t\u00A0"));
    EXPECT_FALSE(is_blank_text(" x "));

    std::string text = "a\xE2\x82\u00E9";
    std::vector<char32_t> read;
    // The loop has no step of its own: next_code_point must move at forward, on broken input too,
    // or it would never end. The cut-off E2 82 is taken as one fault without swallowing the first
    // byte of the letter after it.
    for (std::size_t at = 0; at < text.size();) read.push_back(next_code_point(text, at));
    EXPECT_EQ(read, (std::vector<char32_t>{U'a', 0xFFFD, 0xE9}));
}

TEST(UnicodeText, TrimsWhiteSpaceAndKeepsTheBytesBetween) {
    struct Case {
        std::string text;
        std::string trimmed;
        std::string trimmed_end;
    };
    // Trimming must return the original bytes between the ends, so the stray FF in " a\xff " comes
    // back as it was, not as U+FFFD.
    for (const auto& item : std::vector<Case>{{"\u2003 x y \n", "x y", "\u2003 x y"},
                                              {"\u3000 a b\u00A0\t", "a b", "\u3000 a b"},
                                              {" \t\u00A0", "", ""},
                                              {"", "", ""},
                                              {"\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B"},  // zero width is no white space
                                              {" a\xff ", "a\xff", " a\xff"},
                                              {"\xC0\xA0x", "\xC0\xA0x", "\xC0\xA0x"}}) {  // no overlong blank
        EXPECT_EQ(trim_white_space(item.text), item.trimmed) << item.text;
        EXPECT_EQ(trim_white_space_end(item.text), item.trimmed_end) << item.text;
    }
}

TEST(UniqueFileName, TriesTheNameThenNumberedNamesBeforeTheLastExtension) {
    testing::TestFolder folder;
    EXPECT_EQ(unique_file_name(folder / "free.txt"), folder / "free.txt");
    folder.write("a.tar.gz", "");
    // Numbering starts at 2 and goes before ".gz" only, since ".tar" belongs to the stem.
    EXPECT_EQ(unique_file_name(folder / "a.tar.gz"), folder / "a.tar (2).gz");
    folder.write("notes", "");
    folder.write("notes (2)", "");
    EXPECT_EQ(unique_file_name(folder / "notes"), folder / "notes (3)");
    // A dangling link takes its name too.
    std::filesystem::create_symlink(folder / "nowhere", folder / "link.json");
    // A check that follows links would find nothing at the target and call this name free, so the
    // link itself has to be looked at.
    EXPECT_EQ(unique_file_name(folder / "link.json"), folder / "link (2).json");
}

TEST(UniqueFileName, GivesUpWhereNoNameCanBeFree) {
    testing::TestFolder folder;
    // This file must exist: it is what makes each shortened candidate count as taken.
    folder.write("a", "");
    // Every candidate would be cut back to "a" at the NUL.
    EXPECT_EQ(unique_file_name(folder / std::string("a\0b", 3)), std::nullopt);
    folder.write("full.txt", "");
    // Together with full.txt this fills the numbers 2 up to and including unique_name_tries, so
    // the search has to end without a name.
    for (unsigned n = 2; n <= unique_name_tries; ++n) folder.write("full (" + std::to_string(n) + ").txt", "");
    EXPECT_EQ(unique_file_name(folder / "full.txt"), std::nullopt);
}

TEST(SplitFileName, GivesStemAndLastExtension) {
    struct Case {
        std::string name, stem, extension;
    };
    // The stem and extension of a readable name join back into that name, even for "end.", whose
    // extension is a lone full stop. A leading full stop starts no extension. A stem that is not
    // valid UTF-8 is replaced by "file", and its extension is kept.
    for (const auto& item : {Case{"rubric.json", "rubric", ".json"}, Case{"a.tar.gz", "a.tar", ".gz"},
                             Case{"notes", "notes", ""}, Case{".notes", ".notes", ""}, Case{"end.", "end", "."},
                             Case{"bad\xff.txt", "file", ".txt"}}) {
        auto parts = split_file_name(std::filesystem::path("/x") / item.name);
        EXPECT_EQ(parts.stem, item.stem) << item.name;
        EXPECT_EQ(parts.extension, item.extension) << item.name;
    }
}

}  // namespace
}  // namespace scoreharbour
