/*
 * Runs host commands against a fake host whose dialogs take their answers from lists the test
 * fills and record each request they receive. A test queues an answer, runs the command, then
 * checks the JSON answer or error together with the recorded request. With no answer queued, the
 * save dialog counts as cancelled and the command answers null. Header decoding has its own table,
 * since the proposed file name and the start folder both arrive percent-encoded in request
 * headers. The disk tests write real files in a temporary folder, one of them on a tiny mounted
 * file system.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "command_calls.h"
#include "files/raw_body.h"
#include "test_mount.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using platform::PickedEntry;
using testing::contents_of;
using testing::FakeHost;
using testing::json_answer;
using testing::run;
using testing::run_raw;
using testing::TestFolder;
using testing::TestMount;

TEST(AskUnsavedChanges, AsksWithThreeButtonsAndMapsTheChoice) {
    struct Case {
        // Empty stands for a dialog that reports no button.
        std::optional<std::size_t> button;
        std::string answer;
    };
    // Only 0 and 1 have meanings of their own. No button and the out-of-range 7 both fall to
    // "cancel", so an unexpected dialog result is never taken as leave to discard work.
    for (const auto& item : {Case{0, "save"}, Case{1, "discard"}, Case{2, "cancel"}, Case{std::nullopt, "cancel"},
                             Case{7, "cancel"}}) {
        // A fresh host for each case keeps the recorded request at index 0 the one this case
        // caused.
        FakeHost host;
        host.dialogs.choice_answers.push_back(item.button);
        // The name holds quotes itself: they must reach the message unescaped, inside the quotes
        // the message adds.
        auto outcome = run(host, "ask_unsaved_changes", {{"name", "A1 \"Essay\""}, {"action", "opening another file"}});
        ASSERT_TRUE(outcome.ok());
        EXPECT_EQ(json_answer(outcome), item.answer);
        // at() throws if no dialog was shown, which fails the test instead of reading past the
        // end.
        const auto& request = host.dialogs.choices.at(0);
        EXPECT_EQ(request.title, "ScoreHarbour");
        EXPECT_EQ(request.message, "Do you want to save the changes to \"A1 \"Essay\"\" before opening another file?");
        EXPECT_EQ(request.kind, platform::MessageKind::Info);
        EXPECT_EQ(request.buttons, (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
        // An index into the buttons above, so it has to change if their order does.
        EXPECT_EQ(request.cancel_button, 2u);
    }
}

// A raw header value and what header_text makes of it. An empty `decoded` means the header is
// treated as if it had not been sent.
struct DownloadHeaderCase {
    std::optional<std::string> sent;  // none: no header
    std::optional<std::string> decoded;
    // Decides what text that is blank after decoding becomes: Absent turns it into no value, Kept
    // hands it on as it is.
    BlankHeader blank = BlankHeader::Absent;
};

// GoogleTest calls this to show the parameter of a failing case. The quotes tell an empty header
// from a missing one.
void PrintTo(const DownloadHeaderCase& item, std::ostream* out) { *out << (item.sent ? "\"" + *item.sent + "\"" : "no header"); }

class HeaderDecoding : public ::testing::TestWithParam<DownloadHeaderCase> {};

TEST_P(HeaderDecoding, FollowsThePercentRules) {
    Headers headers;
    // A missing header is left out of the map, not stored as "", so the two stay separate cases.
    if (GetParam().sent) headers["x-filename"] = *GetParam().sent;
    EXPECT_EQ(header_text(headers, "x-filename", GetParam().blank), GetParam().decoded);
}

// Escapes decode in either hex case, while incomplete ones such as "100%" and "%zz%4" stay literal
// and "+" is no space. An escaped byte that is not UTF-8 becomes U+FFFD, but raw non-ASCII bytes
// or the control byte \x01 void the whole header; a tab is allowed. Blankness is judged after
// decoding, so "%20%09" and the no-break space "%C2%A0" count as absent, yet "  padded  " keeps
// its spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderDecoding,
    ::testing::Values(DownloadHeaderCase{std::nullopt, std::nullopt}, DownloadHeaderCase{"report.pdf", "report.pdf"},
                      DownloadHeaderCase{"r%C3%A9sum%c3%a9.pdf", "résumé.pdf"}, DownloadHeaderCase{"100%.txt", "100%.txt"},
                      DownloadHeaderCase{"%zz%4", "%zz%4"}, DownloadHeaderCase{"a+b%20c", "a+b c"},
                      DownloadHeaderCase{"caf%E9", "caf\uFFFD"}, DownloadHeaderCase{"caf\xc3\xa9", std::nullopt},
                      DownloadHeaderCase{"line\x01", std::nullopt}, DownloadHeaderCase{"\ttabbed\t", "\ttabbed\t"},
                      DownloadHeaderCase{"  padded  ", "  padded  "}, DownloadHeaderCase{"", std::nullopt},
                      DownloadHeaderCase{"%20%09", std::nullopt}, DownloadHeaderCase{"%C2%A0", std::nullopt},
                      DownloadHeaderCase{"%20", " ", BlankHeader::Kept}, DownloadHeaderCase{"", "", BlankHeader::Kept}));

// The command takes its contents as a raw body. Arguments sent as JSON are refused before the user
// is asked for a place to save.
TEST(SaveDownload, RefusesAJsonRequestWithoutShowingADialog) {
    FakeHost host;
    auto outcome = run(host, "save_download", {{"contents", "x"}});
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), "Expected file contents");
    EXPECT_TRUE(host.dialogs.saves.empty());
}

TEST(SaveDownload, ProposesTheDecodedNameWithFiltersForItsExtension) {
    struct Case {
        std::optional<std::string> header;
        std::string proposed;
        // Entry i here belongs with entry i of filter_extensions.
        std::vector<std::string> filter_names;
        std::vector<std::vector<std::string>> filter_extensions;
    };
    // The extension is what follows the last dot, so "archive.tar.gz" gives "gz", and the leading
    // dot of ".profile" gives none. The filter's label is upper-cased while its pattern keeps the
    // sent spelling: "Xlsx" yields "XLSX file" with {"Xlsx"}. The last case sends raw UTF-8 bytes,
    // which void the header, so the name falls back to "export" just as with no header.
    for (const auto& item :
         {Case{std::nullopt, "export", {"All files"}, {{"*"}}},
          Case{"report.pdf", "report.pdf", {"PDF file", "All files"}, {{"pdf"}, {"*"}}},
          Case{"Grades.Xlsx", "Grades.Xlsx", {"XLSX file", "All files"}, {{"Xlsx"}, {"*"}}},
          Case{"archive.tar.gz", "archive.tar.gz", {"GZ file", "All files"}, {{"gz"}, {"*"}}},
          Case{".profile", ".profile", {"All files"}, {{"*"}}},
          Case{"Lab%203%3A%20r%C3%A9sum%C3%A9.html", "Lab 3: résumé.html", {"HTML file", "All files"},
               {{"html"}, {"*"}}},
          Case{"r\xc3\xa9sum\xc3\xa9.pdf", "export", {"All files"}, {{"*"}}}}) {
        FakeHost host;
        Headers headers;
        if (item.header) headers["x-filename"] = *item.header;
        auto outcome = run_raw(host, "save_download", "bytes", headers);
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_TRUE(json_answer(outcome).is_null());  // cancelled
        const auto& request = host.dialogs.saves.at(0);
        EXPECT_EQ(request.title, "Save As");
        EXPECT_EQ(request.file_name, item.proposed);
        EXPECT_TRUE(request.confirm_overwrite);
        // Must stop the test on a mismatch, because the loop below indexes the expected lists by
        // the request's size.
        ASSERT_EQ(request.filters.size(), item.filter_names.size()) << item.proposed;
        for (std::size_t i = 0; i < request.filters.size(); ++i) {
            EXPECT_EQ(request.filters[i].name, item.filter_names[i]);
            EXPECT_EQ(request.filters[i].extensions, item.filter_extensions[i]);
        }
    }
}

TEST(SaveDownload, StartsInTheNamedFolderOnlyWhenItExists) {
    TestFolder folder;
    fs::create_directories(folder / "My Exports");
    // The folder header is percent-decoded too: "My%20Exports" finds "My Exports". A folder that
    // is gone or an empty header leaves the start folder unset and does not fail the command.
    for (auto [header, expected] : std::vector<std::pair<std::string, std::optional<fs::path>>>{
             {(folder / "My%20Exports").string(), folder / "My Exports"},
             {(folder / "gone").string(), std::nullopt},
             {"", std::nullopt}}) {
        FakeHost host;
        ASSERT_TRUE(run_raw(host, "save_download", "x", {{"x-directory", header}}).ok());
        EXPECT_EQ(host.dialogs.saves.at(0).start_folder, expected) << header;
    }
}

TEST(SaveDownload, WritesTheBytesExactlyUnderTheChosenName) {
    TestFolder folder;
    FakeHost host;
    // The length is given because the bytes include a NUL: without it the string would end after
    // the first 4 of its 8 bytes. The 0xFF and "\r\n" would show up any text conversion on the way
    // to disk.
    const std::string bytes("PK\x03\x04\0\xff\r\n", 8);
    auto chosen = folder / "grades";  // typed without an extension: kept so
    host.dialogs.save_answers.push_back(PickedEntry{chosen.string(), true});
    auto outcome = run_raw(host, "save_download", bytes, {{"x-filename", "grades.xlsx"}});
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    // The answer is the path chosen in the dialog, not the name proposed by the header.
    EXPECT_EQ(json_answer(outcome), chosen.string());
    EXPECT_EQ(contents_of(chosen), bytes);

    // Saving 5 bytes over the earlier 8 shows that no tail of the longer file survives.
    host.dialogs.save_answers.push_back(PickedEntry{chosen.string(), true});
    ASSERT_TRUE(run_raw(host, "save_download", "short", {}).ok());
    EXPECT_EQ(contents_of(chosen), "short");
}

// A disk that fills part way through the save: the file saved before stays
// whole, and nothing of the failed save is left beside it.
TEST(SaveDownload, OverAnOlderFileKeepsItWholeWhenTheWriteFails) {
    TestFolder folder;
    auto small = folder / "small";
    fs::create_directories(small);
    // A file system of 64 KiB is mounted over the folder, so the 1 MiB body below runs out of
    // space.
    auto mount = TestMount::small(small, 64 * 1024);
    if (!mount) GTEST_SKIP() << "mounting is not allowed here";
    const std::string older = "<html>the lesson plan saved before</html>";
    // Written after mounting, since the mount hides what the folder held before. The temporary
    // stream closes at the end of the statement, so the older file is complete before the save
    // starts.
    std::ofstream(small / "plan.html", std::ios::binary) << older;

    FakeHost host;
    host.dialogs.save_answers.push_back(PickedEntry{(small / "plan.html").string(), true});
    auto outcome = run_raw(host, "save_download", std::string(1024 * 1024, 'x'), {{"x-filename", "plan.html"}});

    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), "Could not write " + (small / "plan.html").string() + ": No space left on device");
    EXPECT_EQ(contents_of(small / "plan.html"), older);
    // One entry means plan.html alone; a leftover partial file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(small), fs::directory_iterator()), 1);
}

TEST(SaveDownload, ReportsWhereItCouldNotSave) {
    TestFolder folder;
    fs::create_directories(folder / "a folder");
    const std::string missing = (folder / "missing/report.pdf").string();
    const std::string directory = (folder / "a folder").string();
    // (picked path, local, error)
    const std::vector<std::tuple<std::string, bool, std::string>> cases{
        {missing, true, "Could not save " + missing + ": No such file or directory"},
        {directory, true, "Could not save " + directory + ": Is a directory"},
        {(folder / "bad\xff.pdf").string(), true,
         "Could not save " + (folder / "bad\uFFFD.pdf").string() + ": the path is not valid UTF-8"},
        {"smb://server/share/report.pdf", false, "Unsupported location: smb://server/share/report.pdf"}};
    // Each failure names the picked path and its reason. In the path with the byte 0xFF, the
    // message shows U+FFFD instead, which keeps the error text valid UTF-8. A location that is not
    // local is refused by its address.
    for (const auto& [path, local, error] : cases) {
        FakeHost host;
        host.dialogs.save_answers.push_back(PickedEntry{path, local});
        auto outcome = run_raw(host, "save_download", "x", {{"x-filename", "report.pdf"}});
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error(), error);
    }
    // The failed save must not have created the parent folder it lacked.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
}  // namespace scoreharbour
