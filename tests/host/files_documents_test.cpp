/*
 * Checks the commands that read and write session documents: open by path, open by dialog, save,
 * save as, and save as a new version. Each test builds a DocumentsHost, with a folder on disk and
 * scripted dialogs, and queues the user's answers before it runs the command. A cancelled dialog
 * or a declined question is a success with a null answer, while a refusal is an error whose exact
 * text is compared. File contents are then read back, to show that a refusal left the disk alone
 * or that a save landed where it should.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "command_calls.h"
#include "files/session_documents.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using platform::PickedEntry;
using testing::contents_of;
using testing::DocumentsHost;
using testing::json_answer;

TEST(ReadDocument, AnswersThePathAsGivenAndTheText) {
    DocumentsHost documents;
    // The line ending is a carriage return and a newline, and both must come back: the text is
    // neither normalised nor parsed into JSON.
    auto file = documents.folder.write("Week 1.scoreharbour", "{\"format\": \"x\"}\r\n");
    auto read = documents.run("read_document", {{"path", file.string()}});
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(json_answer(read), (Json{{"path", file.string()}, {"contents", "{\"format\": \"x\"}\r\n"}}));
}

TEST(ReadDocument, RefusesWhatCannotBeOpenedAsText) {
    DocumentsHost documents;
    // A folder and a pipe both exist under acceptable names, so a check for existence alone would
    // let them through. A plain blocking open of a pipe without a writer would wait forever, so a
    // command that tried it would hang this test.
    fs::create_directories(documents.folder / "folder.scoreharbour");
    ::mkfifo((documents.folder / "pipe.json").c_str(), 0600);
    struct Case {
        std::string path;
        std::string cause;
    };
    // The byte E9 begins a three-byte UTF-8 sequence, but the file ends there, so the text is
    // refused as a whole instead of being repaired. Each message names the path as given and then
    // the cause.
    for (const auto& item : {Case{(documents.folder / "missing.scoreharbour").string(), "No such file or directory"},
                             Case{(documents.folder / "folder.scoreharbour").string(), "Is a directory"},
                             Case{(documents.folder / "pipe.json").string(), "not a regular file"},
                             Case{documents.folder.write("latin1.json", "caf\xe9").string(),
                                  "the text is not valid UTF-8"}}) {
        auto read = documents.run("read_document", {{"path", item.path}});
        ASSERT_FALSE(read.ok()) << item.path;
        EXPECT_EQ(read.error(), "Could not open " + item.path + ": " + item.cause);
    }
}

// The three candidates are a missing folder, a file and a real folder. The file exists but cannot
// be a start folder, so the choice falls on the third.
TEST(OpenDocumentDialog, OffersTheThreeFiltersAndStartsInTheFirstExistingFolder) {
    DocumentsHost documents;
    auto file = documents.folder.write("there/Essay.json", "[]");
    // The inner braces make a list of one entry, since the dialog answers with a list even when
    // multiple is off.
    documents.host.dialogs.open_answers.push_back({PickedEntry{file.string(), true}});
    auto opened = documents.run("open_document_dialog",
                                {{"directories", {(documents.folder / "gone").string(), file.string(),
                                                  (documents.folder / "there").string()}}});
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(json_answer(opened), (Json{{"path", file.string()}, {"contents", "[]"}}));

    ASSERT_EQ(documents.host.dialogs.opens.size(), 1u);
    // Refers into the recorded requests, so it is valid as long as no further dialog is opened.
    const auto& request = documents.host.dialogs.opens[0];
    EXPECT_EQ(request.title, "Open");
    EXPECT_FALSE(request.multiple);
    EXPECT_EQ(request.start_folder, documents.folder / "there");
    ASSERT_EQ(request.filters.size(), 3u);
    EXPECT_EQ(request.filters[0].name, "ScoreHarbour files");
    EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"scoreharbour", "json"}));
    EXPECT_EQ(request.filters[1].name, "ScoreHarbour document");
    EXPECT_EQ(request.filters[1].extensions, (std::vector<std::string>{"scoreharbour"}));
    EXPECT_EQ(request.filters[2].name, "Session JSON");
    EXPECT_EQ(request.filters[2].extensions, (std::vector<std::string>{"json"}));
}

TEST(OpenDocumentDialog, CancelRemoteAndUnreadablePicks) {
    DocumentsHost documents;
    // With no answer queued the dialog is cancelled. Null for directories is accepted and means
    // that no start folder is proposed.
    auto cancelled = documents.run("open_document_dialog", {{"directories", nullptr}});
    ASSERT_TRUE(cancelled.ok());
    EXPECT_TRUE(json_answer(cancelled).is_null());
    EXPECT_FALSE(documents.host.dialogs.opens.at(0).start_folder.has_value());

    // The false marks an entry without a local path; the command must refuse it, not try to open
    // the text as a file name.
    documents.host.dialogs.open_answers.push_back({PickedEntry{"sftp://host/doc.json", false}});
    auto remote = documents.run("open_document_dialog", Json::object());
    ASSERT_FALSE(remote.ok());
    EXPECT_EQ(remote.error(), "Unsupported location: sftp://host/doc.json");

    // The byte FF cannot occur in UTF-8, yet a file name may hold it. The file itself is readable
    // and valid, so the name alone causes the refusal, and the message shows the byte as U+FFFD.
    auto odd = (documents.folder / "odd\xff.json").string();
    std::ofstream(odd) << "{}";
    documents.host.dialogs.open_answers.push_back({PickedEntry{odd, true}});
    auto unreadable = documents.run("open_document_dialog", Json::object());
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.error(),
              "Could not open " + (documents.folder / "odd\uFFFD.json").string() + ": the path is not valid UTF-8");
}

TEST(SaveDocument, ReplacesTheFileAndMakesMissingFolders) {
    DocumentsHost documents;
    auto target = documents.folder / "new/deeper/Week 2.scoreharbour";
    // Neither "new" nor "deeper" exists yet, so this first save has to make both. The second save
    // then finds the file there and must replace all of it.
    ASSERT_TRUE(documents.run("save_document", {{"path", target.string()}, {"contents", "one"}}).ok());
    auto saved = documents.run("save_document", {{"path", target.string()}, {"contents", "two ✓"}});
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_TRUE(json_answer(saved).is_null());
    EXPECT_EQ(contents_of(target), "two ✓");
    // A relative path would depend on the working directory of the process, so it is refused even
    // though the name is fine.
    auto refused = documents.run("save_document", {{"path", "relative.scoreharbour"}, {"contents", "x"}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Invalid path relative.scoreharbour");
}

// What the user typed in the dialog, and the name under which the file must then be found.
struct SaveAsCase {
    std::string typed;
    std::string written;
};

void PrintTo(const SaveAsCase& item, std::ostream* out) { *out << item.typed; }

class SaveAsExtension : public ::testing::TestWithParam<SaveAsCase> {};

TEST_P(SaveAsExtension, AddsTheDocumentExtensionOnlyToANameWithoutOne) {
    DocumentsHost documents;
    auto chosen = documents.folder / GetParam().typed;
    documents.host.dialogs.save_answers.push_back(PickedEntry{chosen.string(), true});
    // The suggested name differs from each name in the table, so a command that used it in place
    // of the user's choice would fail here.
    auto saved = documents.run("save_document_as", {{"contents", "doc"}, {"suggestedName", "A1 - Essay - v001"}});
    ASSERT_TRUE(saved.ok()) << saved.error();
    auto expected = documents.folder / GetParam().written;
    EXPECT_EQ(json_answer(saved), expected.string());
    EXPECT_EQ(contents_of(expected), "doc");
}

// The results follow how std::filesystem::path splits names: "Essay." has the extension "." and
// stays as typed, while ".hidden" has none, as a leading dot does not start one. Other extensions,
// such as ".txt", are respected.
INSTANTIATE_TEST_SUITE_P(Table, SaveAsExtension,
                         ::testing::Values(SaveAsCase{"Essay", "Essay.scoreharbour"},
                                           SaveAsCase{"Essay.json", "Essay.json"},
                                           SaveAsCase{"Essay.txt", "Essay.txt"},
                                           SaveAsCase{"Essay.", "Essay."},
                                           SaveAsCase{"Essay.scoreharbour", "Essay.scoreharbour"},
                                           SaveAsCase{".hidden", ".hidden.scoreharbour"}));

// The steps share one host, so the records add up: saves.at(1) is the second dialog, and the count
// of confirms runs on through the test.
TEST(SaveDocumentAs, ProposesTheSuggestedNameInTheGivenFolderAndAsksBeforeReplacing) {
    DocumentsHost documents;
    fs::create_directories(documents.folder / "start");
    auto saved = documents.run("save_document_as", {{"contents", "doc"},
                                                    {"suggestedName", "A1 - Essay - v001"},
                                                    {"directory", (documents.folder / "start").string()}});
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(json_answer(saved).is_null());  // cancelled
    // Used before the next save dialog adds to the vector, which could move its elements and leave
    // this reference dangling.
    const auto& request = documents.host.dialogs.saves.at(0);
    EXPECT_EQ(request.title, "Save As");
    EXPECT_EQ(request.file_name, "A1 - Essay - v001.scoreharbour");
    EXPECT_EQ(request.start_folder, documents.folder / "start");
    EXPECT_TRUE(request.confirm_overwrite);
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].name, "ScoreHarbour document");
    EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"scoreharbour"}));

    ASSERT_TRUE(documents.run("save_document_as", {{"contents", "x"}, {"suggestedName", "n"},
                                                   {"directory", (documents.folder / "gone").string()}})
                    .ok());
    // A folder that is missing is dropped from the request without an error, and the dialog still
    // opens.
    EXPECT_FALSE(documents.host.dialogs.saves.at(1).start_folder.has_value());

    // The user typed "Essay"; "Essay.scoreharbour" exists: asked, declined, kept.
    auto existing = documents.folder.write("Essay.scoreharbour", "old");
    // The dialog saw "Essay", which does not exist, so it had no reason to ask. The extension is
    // added afterwards and makes the name collide, so the command has to ask the question itself.
    documents.host.dialogs.save_answers.push_back(PickedEntry{(documents.folder / "Essay").string(), true});
    documents.host.dialogs.confirm_answers.push_back(false);
    auto declined = documents.run("save_document_as", {{"contents", "new"}, {"suggestedName", "Essay"}});
    ASSERT_TRUE(declined.ok());
    EXPECT_TRUE(json_answer(declined).is_null());
    EXPECT_EQ(contents_of(existing), "old");
    ASSERT_EQ(documents.host.dialogs.confirms.size(), 1u);
    EXPECT_EQ(documents.host.dialogs.confirms[0].message,
              "A file named \"Essay.scoreharbour\" already exists. Do you want to replace it?");
    EXPECT_EQ(documents.host.dialogs.confirms[0].ok_label, "Replace");

    // The same choice again, this time confirmed, so the old text must be gone.
    documents.host.dialogs.save_answers.push_back(PickedEntry{(documents.folder / "Essay").string(), true});
    documents.host.dialogs.confirm_answers.push_back(true);
    auto replaced = documents.run("save_document_as", {{"contents", "new"}, {"suggestedName", "Essay"}});
    ASSERT_TRUE(replaced.ok());
    EXPECT_EQ(contents_of(existing), "new");

    // A name typed in full was the chooser's to ask about: no second question.
    documents.host.dialogs.save_answers.push_back(PickedEntry{existing.string(), true});
    ASSERT_TRUE(documents.run("save_document_as", {{"contents", "third"}, {"suggestedName", "Essay"}}).ok());
    // One declined and one confirmed question, and none for the name typed in full.
    EXPECT_EQ(documents.host.dialogs.confirms.size(), 2u);
    EXPECT_EQ(contents_of(existing), "third");

    // A remote choice is refused with the location as given, before an extension is added.
    documents.host.dialogs.save_answers.push_back(PickedEntry{"recent:///Essay", false});
    auto remote = documents.run("save_document_as", {{"contents", "x"}, {"suggestedName", "Essay"}});
    ASSERT_FALSE(remote.ok());
    EXPECT_EQ(remote.error(), "Unsupported location: recent:///Essay");
}

// file_name is what the page asks for; written is the name expected next to the current document.
struct VersionCase {
    std::string file_name;
    std::string written;  // empty: refused
};

// The quotes make leading and trailing blanks visible in a failure report.
void PrintTo(const VersionCase& item, std::ostream* out) { *out << "\"" << item.file_name << "\""; }

class DocumentVersionName : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DocumentVersionName, IsTrimmedStrippedAndMadeUsable) {
    DocumentsHost documents;
    auto current = documents.folder.write("course/A1 - Essay - v001.scoreharbour", "v1");
    auto saved = documents.run("save_document_version",
                               {{"path", current.string()}, {"fileName", GetParam().file_name}, {"contents", "v2"}});
    // The refusal quotes the name as it was sent, with its blanks and before any stripping.
    if (GetParam().written.empty()) {
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error(), "\"" + GetParam().file_name + "\" is not a usable file name.");
        return;
    }
    ASSERT_TRUE(saved.ok()) << saved.error();
    // The request holds a bare name, and the folder comes from the path of the current document,
    // so the new version lands beside it.
    auto expected = documents.folder / "course" / GetParam().written;
    EXPECT_EQ(json_answer(saved), expected.string());
    EXPECT_EQ(contents_of(expected), "v2");
}

// The extension is stripped, even when doubled, and put back once: "v3.scoreharbour.scoreharbour"
// gives "v3.scoreharbour". The match is case-sensitive, so "v4.SCOREHARBOUR" keeps its ending and
// gains another. In "A1: Essay / v005" the colon and the slash go, leaving single blanks between
// the words. A name that is empty after this, such as ".scoreharbour" alone, is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, DocumentVersionName,
    ::testing::Values(VersionCase{"  A1 - Essay - v002.scoreharbour  ", "A1 - Essay - v002.scoreharbour"},
                      VersionCase{"A1 - Essay - v002", "A1 - Essay - v002.scoreharbour"},
                      VersionCase{"v3.scoreharbour.scoreharbour", "v3.scoreharbour"},
                      VersionCase{"v4.SCOREHARBOUR", "v4.SCOREHARBOUR.scoreharbour"},
                      VersionCase{"A1: Essay / v005", "A1 Essay v005.scoreharbour"},
                      VersionCase{" ?*: ", ""}, VersionCase{".scoreharbour", ""}));

// A taken name is not an error: the answer is null and the existing entry stays, so the caller can
// tell this from a saved path and choose another name.
TEST(SaveDocumentVersion, NeverWritesOverAnExistingEntryOrIntoAMissingFolder) {
    DocumentsHost documents;
    auto current = documents.folder.write("course/v001.scoreharbour", "v1");
    auto taken = documents.folder.write("course/v002.scoreharbour", "kept");
    auto answer = documents.run("save_document_version",
                                {{"path", current.string()}, {"fileName", "v002"}, {"contents", "new"}});
    ASSERT_TRUE(answer.ok());
    EXPECT_TRUE(json_answer(answer).is_null());
    EXPECT_EQ(contents_of(taken), "kept");

    // A folder under the wanted name blocks it just as a file does.
    fs::create_directories(documents.folder / "course/v003.scoreharbour");
    answer = documents.run("save_document_version",
                           {{"path", current.string()}, {"fileName", "v003"}, {"contents", "new"}});
    ASSERT_TRUE(answer.ok());
    EXPECT_TRUE(json_answer(answer).is_null());

    // Unlike save_document, this command does not make missing folders: the current document's
    // folder has gone, and creating it again would leave a lone version in a place the user
    // removed.
    auto gone = (documents.folder / "deleted/v001.scoreharbour").string();
    answer = documents.run("save_document_version", {{"path", gone}, {"fileName", "v002"}, {"contents", "new"}});
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "The folder of " + gone + " is not there any more.");
    EXPECT_FALSE(fs::exists(documents.folder / "deleted"));
}

}  // namespace
}  // namespace scoreharbour
