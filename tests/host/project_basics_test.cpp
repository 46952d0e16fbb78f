/*
 * Checks the file operations under a project folder: recognising and creating a project, reading
 * its JSON files, keeping older versions in .history folders and listing what is visible. The
 * tests work on real files in temporary folders and compare error texts closely, because those
 * texts are part of what callers receive. Keeping a version is tested with the time passed in as a
 * number, so that the stamped file names are known beforehand.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/project_basics.h"
#include "storage/json_text.h"
#include "test_folder.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using testing::contents_of;
using testing::TestFolder;

// Sorting makes the comparison independent of the order in which the file system hands out its
// entries.
std::vector<std::string> names_of(const std::vector<fs::path>& paths) {
    std::vector<std::string> names;
    for (const auto& path : paths) names.push_back(path.filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ProjectFolderKinds, MapIdsToFolderNamesExactly) {
    EXPECT_EQ(project_folder_for_kind("classLists"), "Class Lists");
    EXPECT_EQ(project_folder_for_kind("exports"), "Exports");
    // "Rubrics" is a folder's name and not a kind's id; neither the folder names nor another case
    // of the letters is accepted.
    EXPECT_EQ(project_folder_for_kind("Rubrics"), std::nullopt);
    EXPECT_EQ(project_folder_for_kind(""), std::nullopt);
}

// Trailing slashes and "/." are passed over, but a path ending in ".." is not followed to its
// parent: "/home/ada/MUS 1402/.." gives "Project", not "ada". A name that is not valid UTF-8 also
// falls back to "Project".
TEST(ProjectName, IsTheLastPartWithDotsResolvedAndProjectWithoutOne) {
    for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
             {"/home/ada/MUS 1402", "MUS 1402"},
             {"/home/ada/MUS 1402///", "MUS 1402"},
             {"/home/ada/MUS 1402/.", "MUS 1402"},
             {"/home/ada/MUS 1402/./", "MUS 1402"},
             {"/home/ada/MUS 1402/..", "Project"},
             {"/.", "Project"},
             {"/", "Project"},
             {"/home/\xff", "Project"},
         })
        EXPECT_EQ(project_name_of(path), name) << path;
}

TEST(RequireProjectFolder, NeedsAMarkerFileNotAFolderOfThatName) {
    TestFolder folder;
    auto refused = require_project_folder(folder.path());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), folder.path().string() + " is not a ScoreHarbour project folder.");

    fs::create_directories(folder / "scoreharbour-project.json");
    EXPECT_FALSE(require_project_folder(folder.path()).ok());

    TestFolder project;
    // The content is not looked at here: a regular file of that name is enough, even if it cannot
    // be parsed.
    project.write("scoreharbour-project.json", "not json at all");
    EXPECT_TRUE(require_project_folder(project.path()).ok());
}

TEST(MakeProjectStructure, CreatesTheTypedFoldersAndASortedMarker) {
    TestFolder folder;
    auto project = folder / "Course 101";
    ASSERT_TRUE(make_project_structure(project, "Course 101").ok());
    for (const auto& kind : project_folder_kinds) EXPECT_TRUE(fs::is_directory(project / kind.folder_name));

    auto text = contents_of(project / "scoreharbour-project.json");
    auto marker = Json::parse(text);
    EXPECT_EQ(marker["app"], "ScoreHarbour");
    EXPECT_EQ(marker["name"], "Course 101");
    EXPECT_EQ(marker["version"], 1);
    EXPECT_TRUE(marker["created"].is_number_unsigned());
    // The five keys are app, created, folders, name and version.
    EXPECT_EQ(marker.size(), 5u);
    // The creation time comes from the clock, so it is read back and put into the expected text.
    // The rest is compared byte for byte: sorted keys, an indent of two blanks and no line break
    // at the end.
    auto created = marker["created"].get<std::uint64_t>();
    EXPECT_EQ(text, "{\n  \"app\": \"ScoreHarbour\",\n  \"created\": " + std::to_string(created) +
                        ",\n  \"folders\": {\n    \"assignments\": \"Assignments\",\n    \"classLists\": \"Class "
                        "Lists\",\n    \"exports\": \"Exports\",\n    \"gradebooks\": \"Gradebooks\",\n    \"rubrics\": "
                        "\"Rubrics\"\n  },\n  \"name\": \"Course 101\",\n  \"version\": 1\n}");
}

TEST(MakeProjectStructure, LeavesAnExistingMarkerAsItWasAndAddsMissingFolders) {
    TestFolder project;
    auto marker = project.write("scoreharbour-project.json", "{ \"categories\": {}, \"mine\": 1 }");
    fs::create_directories(project / "Rubrics");
    project.write("Rubrics/kept.json", "{}");
    ASSERT_TRUE(make_project_structure(project.path(), "Other name").ok());
    // The marker is neither completed nor reformatted, and the name passed in is not used when one
    // exists.
    EXPECT_EQ(contents_of(marker), "{ \"categories\": {}, \"mine\": 1 }");
    EXPECT_TRUE(fs::is_directory(project / "Exports"));
    EXPECT_TRUE(fs::exists(project / "Rubrics/kept.json"));

    // A folder in the marker's place is left alone too, and the typed folders are still created.
    TestFolder odd;
    fs::create_directories(odd / "scoreharbour-project.json");
    ASSERT_TRUE(make_project_structure(odd.path(), "x").ok());
    EXPECT_TRUE(fs::is_directory(odd / "scoreharbour-project.json"));
    EXPECT_TRUE(fs::is_directory(odd / "Class Lists"));
}

TEST(MakeProjectStructure, NamesTheFolderItCouldNotCreate) {
    TestFolder project;
    project.write("Rubrics", "a file where a folder should be");
    auto made = make_project_structure(project.path(), "x");
    ASSERT_FALSE(made.ok());
    // Only the start is compared, as the system's own reason follows the colon.
    EXPECT_EQ(made.error().rfind("Could not create " + (project / "Rubrics").string() + ": ", 0), 0u) << made.error();
    // Folders made before the failure stay, and the marker is not written. The folder therefore
    // does not count as a project until a later call succeeds.
    EXPECT_TRUE(fs::is_directory(project / "Assignments"));
    EXPECT_FALSE(fs::exists(project / "scoreharbour-project.json"));
}

TEST(ReadJsonFile, SkipsByteOrderMarksAndGivesReasonsWithoutTheFileName) {
    TestFolder folder;
    auto twice = read_json_file(folder.write("bom.json", "\xEF\xBB\xBF\xEF\xBB\xBF{\"a\": [1]}"));
    ASSERT_TRUE(twice.ok()) << twice.error();
    EXPECT_EQ(*twice, (Json{{"a", {1}}}));

    // The length is given because the text contains zero bytes, and the string would otherwise end
    // at the first one, after three bytes.
    auto utf16 = read_json_file(folder.write("utf16.json", std::string("\xFF\xFE{\0}\0", 6)));
    ASSERT_FALSE(utf16.ok());
    EXPECT_EQ(utf16.error(), "could not be read (the text is not valid UTF-8)");

    auto missing = read_json_file(folder / "missing.json");
    EXPECT_EQ(missing.error(), "could not be read (No such file or directory)");

    ::mkfifo((folder / "pipe.json").c_str(), 0600);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that did not turn it away would hang the test.
    EXPECT_EQ(read_json_file(folder / "pipe.json").error(), "could not be read (not a regular file)");

    auto broken = read_json_file(folder.write("broken.json", "{\n  \"a\": }"));
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().rfind("is not valid JSON (", 0), 0u);
    // The second line is two blanks, "a" in quotes, a colon and a blank, which fill columns 1 to
    // 7; the brace that cannot follow is in column 8.
    EXPECT_NE(broken.error().find("line 2, column 8"), std::string::npos) << broken.error();

    // Over the limit the file is not even read, however well formed.
    auto large = folder.write("large.json", "[" + std::string(20u * 1024u * 1024u, ' ') + "]");
    // The blanks alone fill the 20 MiB, and the two brackets put the file 2 bytes over.
    EXPECT_EQ(read_json_file(large).error(), "could not be read (it is larger than 20 MiB)");

    // With 127 levels allowed, the 128th opening bracket is the first one refused, hence column
    // 128.
    auto deep = read_json_file(folder.write("deep.json", std::string(5000, '[') + std::string(5000, ']')));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error(), "is not valid JSON (nesting deeper than 127 levels at line 1, column 128)");
}

TEST(ReadSessionSnapshot, TakesTheSessionOfADocumentAndIgnoresLargeOrOddFiles) {
    TestFolder folder;
    auto document = folder.write("doc.scoreharbour", R"({"format": "scoreharbour", "session": {"sessionName": "A"}})");
    EXPECT_EQ(read_session_snapshot(document), (Json{{"sessionName", "A"}}));
    // Without a "format" key the whole content is taken as the session, even if it has a "session"
    // key of its own.
    auto bare = folder.write("bare.json", R"({"session": {"x": 1}})");
    EXPECT_EQ(read_session_snapshot(bare), (Json{{"session", {{"x", 1}}}}));
    // Failures give no reason here, only an empty result, unlike read_json_file().
    EXPECT_EQ(read_session_snapshot(folder.write("broken.json", "{")), std::nullopt);
    EXPECT_EQ(read_session_snapshot(folder / "missing.json"), std::nullopt);
    ::mkfifo((folder / "pipe.json").c_str(), 0600);
    EXPECT_EQ(read_session_snapshot(folder / "pipe.json"), std::nullopt);  // and does not wait on it

    // Exactly 20 MiB is read; one byte more is not.
    std::string document_text = R"({"format": 1, "session": "kept"})";
    // Blanks after the value are valid JSON, so the two files differ in nothing but their size.
    // This text also shows that "format" need not be a string for the session to be taken out.
    std::string padding(max_inspected_file_size - document_text.size(), ' ');
    auto limit = folder.write("limit.json", document_text + padding);
    ASSERT_EQ(fs::file_size(limit), max_inspected_file_size);
    EXPECT_EQ(read_session_snapshot(limit), Json("kept"));
    auto over = folder.write("over.json", document_text + padding + " ");
    EXPECT_EQ(read_session_snapshot(over), std::nullopt);
}

// 1741338902 is 20154 whole days and 33302 seconds, which is 09:15:02 on 7 March 2025. The third
// value falls on the leap day of 2000, a century year that has one, and the last is the final
// second with a four-digit year.
TEST(HistoryTimeStamp, IsUtcInTheProlepticGregorianCalendar) {
    EXPECT_EQ(history_time_stamp(0), "1970-01-01 000000");
    EXPECT_EQ(history_time_stamp(1741338902), "2025-03-07 091502");
    EXPECT_EQ(history_time_stamp(951782400), "2000-02-29 000000");
    EXPECT_EQ(history_time_stamp(253402300799), "9999-12-31 235959");
}

TEST(KeepInHistory, CopiesBesideTheFileUnderStampedUniqueNames) {
    TestFolder folder;
    auto rubric = folder.write("Rubrics/rubric.json", "{\"v\": 1}");
    // Without a keeping folder the copy goes into .history beside the file, which is created when
    // needed. The stamp stands between the name and its extension.
    auto kept = keep_in_history_at(rubric, std::nullopt, TransferMode::Copy, 1741338902);
    ASSERT_TRUE(kept.ok()) << kept.error();
    EXPECT_EQ(*kept, folder / "Rubrics/.history/rubric 2025-03-07 091502.json");
    EXPECT_EQ(contents_of(*kept), "{\"v\": 1}");
    EXPECT_TRUE(fs::exists(rubric));

    auto notes = folder.write("notes", "n");
    auto first = keep_in_history_at(notes, std::nullopt, TransferMode::Copy, 1741338902);
    // Two copies within one second would get the same name, so the second is numbered from (2) and
    // the first is not overwritten.
    auto second = keep_in_history_at(notes, std::nullopt, TransferMode::Copy, 1741338902);
    EXPECT_EQ(*first, folder / ".history/notes 2025-03-07 091502");
    EXPECT_EQ(*second, folder / ".history/notes 2025-03-07 091502 (2)");

    // A leading dot does not start an extension, so the stamp goes after the whole name.
    auto dotted = folder.write(".settings", "s");
    auto hidden = keep_in_history_at(dotted, std::nullopt, TransferMode::Copy, 0);
    EXPECT_EQ(*hidden, folder / ".history/.settings 1970-01-01 000000");
    EXPECT_TRUE(list_files(folder / ".history").size() == 2u);  // the dotted copy is not listed
}

TEST(KeepInHistory, MovesIntoTheNamedKeepingFolder) {
    TestFolder folder;
    auto loose = folder.write("Assignments/A1 essay.json", "{}");
    // The keeping folder does not exist yet and is created together with its .history. The kept
    // name still comes from the file, not from that folder.
    auto kept = keep_in_history_at(loose, folder / "Assignments/A1 - Essay", TransferMode::Move, 1741338902);
    ASSERT_TRUE(kept.ok()) << kept.error();
    EXPECT_EQ(*kept, folder / "Assignments/A1 - Essay/.history/A1 essay 2025-03-07 091502.json");
    EXPECT_FALSE(fs::exists(loose));
    EXPECT_EQ(contents_of(*kept), "{}");
}

TEST(KeepInHistory, MovingAcrossFileSystemsCopiesThenDeletes) {
    // /dev/shm is a separate tmpfs, so a rename to it fails with EXDEV.
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no second file system at hand";
    TestFolder here;
    // Borrowing the test folder's name keeps this one apart from others in the shared /dev/shm.
    auto there = fs::path("/dev/shm") / here.path().filename();
    fs::create_directories(there);
    auto file = here.write("rubric.json", "moved");
    auto kept = keep_in_history_at(file, there, TransferMode::Move, 0);
    ASSERT_TRUE(kept.ok()) << kept.error();
    EXPECT_EQ(contents_of(*kept), "moved");
    EXPECT_FALSE(fs::exists(file));
    // This folder was made by hand, so it is removed by hand.
    fs::remove_all(there);
}

TEST(KeepInHistory, ReportsWhatItCouldNotDo) {
    TestFolder folder;
    // A bare file name has no parent in which .history could be placed.
    EXPECT_EQ(keep_in_history_at("bare-name.json", std::nullopt, TransferMode::Copy, 0).error(), "No folder");

    folder.write("blocked/.history", "a file in the way");
    // The file x.json does not exist either, yet the error is about the folder: .history is
    // created before the file is touched.
    auto blocked = keep_in_history_at(folder / "blocked/x.json", std::nullopt, TransferMode::Copy, 0);
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error().rfind("Could not create " + (folder / "blocked/.history").string() + ": ", 0), 0u);

    auto missing = keep_in_history_at(folder / "missing.json", std::nullopt, TransferMode::Move, 0);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Could not keep " + (folder / "missing.json").string() + " in " +
                                   (folder / ".history").string() + ": No such file or directory");
}

// Names starting with "." or "~" are left out, and so are names that are not valid UTF-8. Links
// are followed, so a link counts as what it points to, and one that points nowhere appears in
// neither list.
TEST(Listings, ShowOnlyVisibleFoldersAndFiles) {
    TestFolder folder;
    for (std::string name : {"Assignments", ".history", "~lock", "Rubrics"}) fs::create_directories(folder / name);
    for (std::string name : {"a.json", ".hidden.json", "~$grades.xlsx", "b.txt"}) folder.write(name, "");
    folder.write("bad\xff.json", "");
    fs::create_directory_symlink(folder / "Rubrics", folder / "Linked Rubrics");
    fs::create_symlink(folder / "a.json", folder / "linked.json");
    fs::create_symlink(folder / "nowhere", folder / "dangling.json");
    EXPECT_EQ(names_of(list_subfolders(folder.path())),
              (std::vector<std::string>{"Assignments", "Linked Rubrics", "Rubrics"}));
    EXPECT_EQ(names_of(list_files(folder.path())), (std::vector<std::string>{"a.json", "b.txt", "linked.json"}));
    // A missing folder, or a file given in place of one, yields an empty list and not an error.
    EXPECT_TRUE(list_files(folder / "missing").empty());
    EXPECT_TRUE(list_subfolders(folder / "a.json").empty());
}

TEST(ModifiedMilliseconds, CountsFromTheEpochAndIsZeroWhenUnknown) {
    TestFolder folder;
    auto file = folder.write("a.json", "");
    // The first entry sets the access time and the second the modification time, which is the one
    // read. Its .345678901 seconds are cut to 345 milliseconds, not rounded up.
    struct timespec times[2] = {{1741338902, 345000000}, {1741338902, 345678901}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(modified_milliseconds(file), 1741338902345u);
    struct timespec before_1970[2] = {{-10, 0}, {-10, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), before_1970, 0), 0);
    // The result is unsigned, so a time before 1970 is given as 0, the same value as for a file
    // that is missing.
    EXPECT_EQ(modified_milliseconds(file), 0u);
    EXPECT_EQ(modified_milliseconds(folder / "missing"), 0u);
}

}  // namespace
}  // namespace scoreharbour
