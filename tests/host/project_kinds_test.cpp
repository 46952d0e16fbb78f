/*
 * Checks how a project file gets its kind from its extension, its folder label and, for JSON, its
 * top-level keys, by writing small files to a temporary tree and classifying them. The table
 * covers the rules and their precedence; the later tests cover files whose contents must not be
 * read and the narrower session check, which uses no folder.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "project/file_kinds.h"
#include "project_tree.h"

namespace scoreharbour {
namespace {

using testing::ProjectTree;
using testing::TestFolder;
using Kind = ProjectFileKind;

struct KindCase {
    std::string file;    // relative to the project
    // Passed separately from the path and may disagree with it: "README" lies at the top of the
    // tree, but the label "Exports" makes it an Export.
    std::string label;   // the folder label passed in
    std::string contents;
    Kind expected;
};

class ClassifyProjectFile : public ::testing::TestWithParam<KindCase> {};

TEST_P(ClassifyProjectFile, DecidesByExtensionFolderAndKeys) {
    TestFolder temp;
    ProjectTree tree(temp.path());
    auto path = tree.file(GetParam().file, GetParam().contents);
    EXPECT_EQ(classify_project_file(path, GetParam().label), GetParam().expected)
        << GetParam().file << " in '" << GetParam().label << "'";
}

// The grades value must be an object; the same keys with an array there give Other.
const std::string gradebook = R"({"projects":[],"students":[],"grades":{}})";

// Spreadsheet and .scoreharbour extensions win over any folder, and gradebook keys win over
// Exports. Some keys count by presence, so "classList":null beside a rubric still means Session,
// while a null assignmentTitle gives Other. A criteria array turns the failed gradebook into a
// Rubric. The label's first part is found across a backslash too, and repeated byte order marks
// are skipped before parsing.
INSTANTIATE_TEST_SUITE_P(
    Files, ClassifyProjectFile,
    ::testing::Values(
        KindCase{"Rubrics/Old/a.json", "Rubrics/Old", "not json", Kind::Rubric},
        KindCase{"a.json", "", "{\"x\":1}", Kind::Other},
        KindCase{"RUBRICS/x.JSON", "RUBRICS", "", Kind::Rubric},
        KindCase{"Rubrics/x.json.bak", "Rubrics", "{\"criteria\":[]}", Kind::Other},
        KindCase{"Exports/report.html", "Exports", "<html>", Kind::Export},
        KindCase{"Exports/book.json", "Exports", gradebook, Kind::Gradebook},
        KindCase{"Exports/Sub/plain.json", "Exports/Sub", "{}", Kind::Export},
        KindCase{"book.json", "", R"({"projects":[],"students":[],"grades":[]})", Kind::Other},
        KindCase{"book.json", "", R"({"projects":[],"students":[],"grades":[],"criteria":[]})", Kind::Rubric},
        KindCase{"s.json", "", R"({"rubric":{},"classList":null})", Kind::Session},
        KindCase{"s.json", "", R"({"rubric":{},"gradingData":1})", Kind::Session},
        KindCase{"s.json", "", R"({"sessionExport":null})", Kind::Session},
        KindCase{"r.json", "", R"({"rubric":{"criteria":[]}})", Kind::Rubric},
        KindCase{"r.json", "", R"({"rubric":{"criteria":{}}})", Kind::Other},
        KindCase{"d.json", "Assignments", R"({"assignmentTitle":"A1"})", Kind::Assignment},
        KindCase{"d.json", "", R"({"assignmentTitle":null})", Kind::Other},
        KindCase{"q.json", "", R"({"kind":"quillmap/assignment"})", Kind::Assignment},
        KindCase{"q.json", "", R"({"kind":"Quillmap/Assignment"})", Kind::Other},
        KindCase{"list.XLSX", "Anywhere", "", Kind::ClassList},
        KindCase{"old.xls", "Rubrics", "", Kind::ClassList},
        KindCase{"Week 1.ScoreHarbour", "Exports", "", Kind::Session},
        KindCase{"Sessions/notes.txt", "Sessions", "", Kind::Other},
        KindCase{"Sessions/s.json", "Sessions", "[", Kind::Session},
        KindCase{"Gradebooks/g.json", "Gradebooks\\Old", "", Kind::Gradebook},
        KindCase{"bom.json", "", "\xEF\xBB\xBF\xEF\xBB\xBF{\"criteria\":[]}", Kind::Rubric},
        KindCase{"README", "Exports", "", Kind::Export},
        KindCase{"array.json", "", "[{\"criteria\":[]}]", Kind::Other}));

// The padding alone is 25 << 20 = 26,214,400 bytes. The keys are those of a valid gradebook, so
// Other for the loose file shows that they were not used.
TEST(ClassifyProjectFile, LargeJsonIsDecidedByItsFolderAlone) {
    TestFolder temp;
    ProjectTree tree(temp.path());
    std::string big = R"({"projects":[],"students":[],"grades":{},"pad":")" + std::string(25u << 20, 'x') + "\"}";
    auto loose = tree.file("book.json", big);
    auto filed = tree.file("Gradebooks/book.json", big);
    EXPECT_EQ(classify_project_file(loose, ""), Kind::Other);
    EXPECT_EQ(classify_project_file(filed, "Gradebooks"), Kind::Gradebook);
}

// Opening a pipe for reading waits for a writer, so the file type has to be checked before the
// contents.
TEST(ClassifyProjectFile, NeverOpensWhatIsNotARegularFile) {
    TestFolder temp;
    ProjectTree tree(temp.path());
    auto fifo = temp.path() / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(classify_project_file(fifo, ""), Kind::Other);  // would block if it were read
    // A missing file is no error: the label alone still gives its kind.
    EXPECT_EQ(classify_project_file(temp.path() / "missing.json", "Exports"), Kind::Export);
    EXPECT_FALSE(is_session_file(fifo));
}

// The extension settles it without the file having to exist; otherwise only JSON files are judged
// by their keys, so session keys in a .txt file do not count.
TEST(IsSessionFile, ByExtensionOrByContentsAlone) {
    TestFolder temp;
    ProjectTree tree(temp.path());
    EXPECT_TRUE(is_session_file(temp.path() / "never-made.SCOREHARBOUR"));
    EXPECT_TRUE(is_session_file(tree.file("s.json", R"({"rubric":{},"classList":[]})")));
    // The Sessions folder rule does not apply: the label is empty.
    EXPECT_FALSE(is_session_file(tree.file("Sessions/plain.json", "{}")));
    EXPECT_FALSE(is_session_file(tree.file("s.txt", R"({"sessionExport":1})")));
}

}  // namespace
}  // namespace scoreharbour
