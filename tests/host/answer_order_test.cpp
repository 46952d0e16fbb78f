#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_fixture.h"

// The page reads answers by name, but people read them too (logs, saved
// answers, the end-to-end tests' failures): each keeps the order of its keys
// as the page's side documents it, on the wire itself.

namespace scoreharbour {
namespace {

using namespace scoreharbour::testing;
using Keys = std::vector<std::string>;

// The keys of the object at `pointer` in the answer's wire text, in order.
Keys keys_on_the_wire(const CommandOutcome& outcome, const std::string& pointer) {
    if (!outcome.ok()) return {"failed: " + outcome.error()};
    const auto* value = std::get_if<OrderedJson>(&outcome.value());
    if (!value) return {"raw answer"};
    auto read_back = OrderedJson::parse(answer_text(*value));
    const auto& object = read_back.at(OrderedJson::json_pointer(pointer));
    Keys keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

const Keys file_entry = {"path", "name", "fileName", "folder", "modified"};

TEST(AnswerKeyOrder, EachAnswerKeepsItsDocumentedOrderOnTheWire) {
    Course course;
    course.host.folders.documents_folder = course.temp / "Documents";
    course.tree.json("Rubrics/Essay rubric.json", rubric("Essay"));
    course.tree.json("Assignments/A3 - Essay/assignment.json", details("Essay", "A3"));
    course.tree.json("Assignments/A3 - Essay/Sessions/A3 - Essay v001.scoreharbour", session("A", 3, "Essay"));
    course.tree.file("Assignments/A3 - Essay/Exports/marks.csv", "id,mark\n");
    // A second folder of the same code makes a duplicate group for the plan.
    course.tree.json("Assignments/A3 - Essay draft/assignment.json", details("Essay draft", "A3"));
    auto document = course.tree.file("notes.scoreharbour", "{}");
    const std::string project = course.root();

    struct Case {
        const char* command;
        CommandOutcome outcome;
        std::string pointer;
        Keys keys;
    };
    auto scan = run(course.host, "scan_project_folder", {{"path", project}});
    const Case cases[] = {
        {"storage_info", run(course.host, "storage_info"), "", {"dataDir", "workspaceFile", "settingsFile"}},
        {"read_document", run(course.host, "read_document", {{"path", document.string()}}), "", {"path", "contents"}},
        {"scan_project_folder", scan, "",
         {"path", "name", "isProject", "rubrics", "sessions", "classLists", "gradebooks", "exports", "others",
          "missingFolders", "looseAssignmentFiles", "assignments", "categories"}},
        {"scan_project_folder", scan, "/rubrics/0", file_entry},
        {"scan_project_folder", scan, "/assignments/0",
         {"path", "details", "folder", "letter", "number", "name", "description", "category", "order", "rubric",
          "sessions", "exports", "modified", "detailsSaved"}},
        {"scan_project_folder", scan, "/assignments/0/sessions/0",
         {"path", "name", "fileName", "folder", "modified", "version", "students", "graded"}},
        {"scan_project_folder", scan, "/assignments/0/exports/0", file_entry},
        {"tidy_plan", run(course.host, "tidy_plan", {{"project", project}}), "",
         {"loose", "duplicates", "stray", "duplicateRubrics", "renames", "total"}},
        {"tidy_plan", run(course.host, "tidy_plan", {{"project", project}}), "/duplicates/0",
         {"code", "keep", "merge"}},
        {"add_feedback_file",
         run_raw(course.host, "add_feedback_file", "%PDF-1.4", {{"x-project", project}, {"x-filename", "notes.pdf"}}),
         "", {"path", "fileName", "size"}},
        {"tidy_project", run(course.host, "tidy_project", {{"project", project}}), "",
         {"placed", "already", "skipped", "errors", "merged", "kept"}},
    };
    for (const auto& item : cases)
        EXPECT_EQ(keys_on_the_wire(item.outcome, item.pointer), item.keys) << item.command << " " << item.pointer;
}

// A map without an order of its own comes out sorted by key, as before.
TEST(AnswerKeyOrder, TheSettingsMapComesOutInKeyOrder) {
    DocumentsHost documents;
    Json settings = {{"zoom", "1"}, {"Theme", "dark"}, {"autosave", "on"}};
    ASSERT_TRUE(documents.run("write_settings", {{"settings", settings}}).ok());
    EXPECT_EQ(keys_on_the_wire(documents.run("read_settings"), ""), (Keys{"Theme", "autosave", "zoom"}));
}

}  // namespace
}  // namespace scoreharbour
