// Links inside a project are never written, moved or deleted through: each
// command that changes something in a project, with a link in place of one of
// its folders, leaves the folder the link points at as it was and names the
// link in its answer.

#include <linux/fs.h>
#include <stdio.h>

#include <functional>
#include <map>
#include <vector>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import_fixture.h"
#include "project/project_basics.h"
#include "project_tree.h"
#include "storage/file_utils.h"
#include "storage/project_links.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace scoreharbour::testing;

// Project-relative path of the one assignment the fixture makes. It is a plain C string, so joins
// need std::string(intro) first, while comparing a std::string with it compares the text.
constexpr const char* intro = "Assignments/A1 - Intro";

// Every entry below the folder with its bytes (folders and links by kind), hidden ones too.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // A link is recorded as an entry but not entered, because the recursive iterator does not
    // follow folder links by default. An error ends the walk without being reported, so a folder
    // that does not exist gives an empty map.
    std::map<std::string, std::string> seen;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // The link test has to come first: is_directory follows links, so a link to a folder would
        // otherwise be recorded as a folder.
        std::string kind = it->is_symlink() ? "link" : it->is_directory() ? "folder" : contents_of(it->path());
        // Keys are relative to the folder given, so two snapshots can be compared entry by entry.
        // An added, removed or rewritten file shows as a difference in the maps.
        seen[it->path().lexically_relative(folder).string()] = kind;
    }
    return seen;
}

// The answer as text: a failure's message, or the JSON answered.
std::string answer_text(const CommandOutcome& outcome) {
    // Both forms come back as text because a command may fail outright or succeed and mention the
    // link inside its JSON. The JSON form escapes quotes and backslashes, so a path searched for
    // in it must hold neither.
    if (!outcome.ok()) return outcome.error();
    return json_answer(outcome).dump();
}

// A course with one assignment, plus an outside folder that a link can lead to. The member
// initialisers run after the Course base is built and before the constructor body, so both outside
// folders exist when the files are written.
struct LinkedCourse : Course {
    fs::path elsewhere = outside.folder("Elsewhere");
    // Files to be imported are made here and not in Elsewhere, so making them after the snapshot
    // was taken does not change what is compared.
    fs::path incoming = outside.folder("Incoming");

    LinkedCourse() {
        tree.json(std::string(intro) + "/assignment.json", testing::details("Intro", "A1"));
        tree.folder(std::string(intro) + "/Sessions");
        // The names match what the cases write or delete: "keep" is used by the save, write and
        // delete cases, and Intro.json is also the name of the rubric offered for import. A change
        // made through the link would therefore meet an existing file.
        outside.file("Elsewhere/keep.json", testing::rubric("Kept outside").dump());
        outside.file("Elsewhere/Intro.json", testing::rubric("Intro").dump());
    }
    // Puts a link to the outside folder where `place` was.
    void link(const std::string& place) {
        // A link cannot be made where an entry already exists, so the real folder goes first.
        // remove_all accepts a path that is not there, which lets the same call serve places the
        // fixture never made.
        fs::remove_all(tree / place);
        tree.link(place, elsewhere);
    }
    // Queues one answer for the file dialog, holding all the files given. Call it before running
    // the command that opens the dialog.
    void pick(const std::vector<fs::path>& files) {
        std::vector<platform::PickedEntry> entries;
        for (const auto& file : files) entries.push_back({file.string(), true});
        host.dialogs.open_answers.push_back(entries);
    }
    fs::path rubric_file() { return outside.json("Incoming/Intro.json", testing::rubric("Intro", 2)); }
    fs::path gradebook_file() { return outside.json("Incoming/Fall.json", testing::gradebook()); }
    // The file name and the session data both point to the fixture's assignment: letter A, number
    // 1 and name Intro, against the folder "A1 - Intro".
    fs::path session_file() {
        return outside.json("Incoming/A1 - Intro - v002.scoreharbour", testing::session("A", 1, "Intro"));
    }
};

// One command tried against one linked folder. `place` serves twice: the test puts the link there,
// and the answer must name that same path.
struct LinkCase {
    std::string command;
    std::string place;  // relative to the project
    // Gets the course with its link already in place. The cases are built before any course
    // exists, so paths have to be worked out from the argument inside the call and cannot be
    // captured.
    std::function<CommandOutcome(LinkedCourse&)> act;
};

// Lets GoogleTest print a case in words; without it the parameter would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const LinkCase& c) { return out << c.command << " with " << c.place; }

class CommandThroughLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(CommandThroughLink, LeavesTheLinkedFolderAsItWasAndNamesTheLink) {
    const LinkCase& c = GetParam();
    LinkedCourse course;
    course.link(c.place);
    // Taken after the link is set up and before the command runs, so the command's own effect is
    // what the comparison sees. It reads the target by its direct path, which still works if the
    // command replaces the link.
    auto before = snapshot(course.elsewhere);

    auto outcome = c.act(course);

    EXPECT_EQ(snapshot(course.elsewhere), before);
    // The path expected is the link's own path in the project, not its target nor the file asked
    // for: a call on Rubrics/keep.json must name Rubrics. Success or failure is not checked here,
    // since either may carry the sentence.
    EXPECT_THAT(answer_text(outcome),
                ::testing::HasSubstr(course.at(c.place) + " is a link to another place, so nothing was changed through it"));
}

// Adds the project to the arguments, which are taken by value so callers can pass a temporary. An
// empty {} arrives as JSON null and becomes an object at the first key assignment.
CommandOutcome run_in(LinkedCourse& course, std::string_view name, Json args) {
    args["project"] = course.root();
    return run(course.host, name, args);
}

// Builds the cases as closures that run later, one course each. Loop variables are captured by
// value because they are gone by the time a case runs.
std::vector<LinkCase> link_cases() {
    std::vector<LinkCase> cases;
    for (const std::string& folder : std::vector<std::string>{"Rubrics", "Gradebooks"}) {
        std::string kind = folder == "Rubrics" ? "rubrics" : "gradebooks";
        cases.push_back({"delete_project_file", folder, [folder](LinkedCourse& c) {
                             return run_in(c, "delete_project_file", {{"path", c.at(folder + "/keep.json")}});
                         }});
        cases.push_back({"write_project_file", folder, [folder](LinkedCourse& c) {
                             return run_in(c, "write_project_file",
                                           {{"path", c.at(folder + "/keep.json")}, {"contents", "{}"}});
                         }});
        cases.push_back({"keep_project_file_version", folder, [folder](LinkedCourse& c) {
                             return run_in(c, "keep_project_file_version", {{"path", c.at(folder + "/keep.json")}});
                         }});
        // No path is given here, just a kind and a name, so the link has to be noticed on a path
        // the command works out itself.
        cases.push_back({"save_to_project", folder, [kind](LinkedCourse& c) {
                             return run_in(c, "save_to_project", {{"kind", kind}, {"fileName", "keep"}, {"contents", "{}"}});
                         }});
        // Runs without a project argument, unlike its neighbours, so the link has to be recognised
        // from the path alone.
        cases.push_back({"save_document", folder, [folder](LinkedCourse& c) {
                             return run(c.host, "save_document", {{"path", c.at(folder + "/keep.json")}, {"contents", "{}"}});
                         }});
    }
    // Chooses the file whose home is the linked place: a rubric for Rubrics, a gradebook for
    // Gradebooks, and a session for both the Sessions folder and the assignment folder. It returns
    // a function because the file can be written only once a course exists.
    auto incoming_file = [](const std::string& place) {
        return [place](LinkedCourse& c) {
            return place == "Rubrics" ? c.rubric_file() : place == "Gradebooks" ? c.gradebook_file() : c.session_file();
        };
    };
    // The element type is spelled out because the list mixes string literals, a std::string and
    // the C string `intro`.
    for (const std::string& place : std::vector<std::string>{"Rubrics", "Gradebooks", std::string(intro) + "/Sessions", intro}) {
        cases.push_back({"import_into_project", place, [=](LinkedCourse& c) {
                             c.pick({incoming_file(place)(c)});
                             return run_in(c, "import_into_project", {});
                         }});
        cases.push_back({"add_starter_files", place, [=](LinkedCourse& c) {
                             c.pick({incoming_file(place)(c)});
                             // Everything except Gradebooks uses the rubrics kind, so the two
                             // assignment places offer a session file under "rubrics".
                             std::string kind = place == "Gradebooks" ? "gradebooks" : "rubrics";
                             return run_in(c, "add_starter_files", {{"kind", kind}});
                         }});
        cases.push_back({"copy_starter_files", place, [=](LinkedCourse& c) {
                             // The source is a second, complete project beside the course, with an
                             // assignment of the same name. That name makes the copied assignment
                             // land on the linked folder when `place` is the assignment itself;
                             // for the other places the assignment list is empty and the single
                             // file has to reach the link.
                             ProjectTree source(c.temp.path() / "Source");
                             source.make_project();
                             source.json(std::string(intro) + "/assignment.json", testing::details("Intro", "A1"));
                             fs::path file = incoming_file(place)(c);
                             fs::path copied = source / file.filename().string();
                             fs::copy_file(file, copied);
                             return run_in(c, "copy_starter_files",
                                           {{"source", source.root().string()},
                                            {"assignments", place == intro ? Json::array({(source / intro).string()})
                                                                           : Json::array()},
                                            {"files", Json::array({copied.string()})}});
                         }});
    }
    // The assignment folder is real here and the link sits one level lower, so a check that looked
    // at the assignment folder alone would miss it.
    cases.push_back({"save_to_assignment", std::string(intro) + "/Sessions", [](LinkedCourse& c) {
                         return run_in(c, "save_to_assignment",
                                       {{"assignment", c.at(intro)}, {"kind", "session"}, {"fileName", "keep"},
                                        {"contents", "{}"}});
                     }});
    for (const std::string& place : std::vector<std::string>{std::string(intro) + "/Feedback Files/Sam", "Feedback Files/Sam"}) {
        // Decides whether the call names an assignment. "Assignments/A1 - Intro/Feedback
        // Files/Sam" gives true and the assignment is sent; "Feedback Files/Sam" gives false and
        // the feedback belongs to the project as a whole.
        bool of_assignment = place.starts_with("Assignments");
        cases.push_back({"add_feedback_file", place, [=](LinkedCourse& c) {
                             // This command takes the file's bytes as its body, so its arguments
                             // travel as headers and it goes through run_raw, not run_in.
                             Headers headers = {{"x-project", c.root()}, {"x-student", "Sam"}, {"x-filename", "keep.json"}};
                             if (of_assignment) headers["x-assignment"] = c.at(intro);
                             return run_raw(c.host, "add_feedback_file", "%PDF", headers);
                         }});
        cases.push_back({"pick_feedback_files", place, [=](LinkedCourse& c) {
                             c.pick({c.outside.file("Incoming/notes.pdf", "%PDF")});
                             Json args = {{"student", "Sam"}};
                             if (of_assignment) args["assignment"] = c.at(intro);
                             return run_in(c, "pick_feedback_files", args);
                         }});
    }
    // Each tidy case leaves a file outside its proper folder and makes that folder the link, so
    // tidying would have to move the file through it. Here a session lies directly in the
    // assignment folder, beside the linked Sessions.
    cases.push_back({"tidy_project", std::string(intro) + "/Sessions", [](LinkedCourse& c) {
                         c.tree.json(std::string(intro) + "/A1 - Intro - v001.scoreharbour",
                                     testing::session("A", 1, "Intro"));
                         return run_in(c, "tidy_project", {});
                     }});
    cases.push_back({"tidy_project", "Rubrics", [](LinkedCourse& c) {
                         c.tree.json("Intro.json", testing::rubric("Intro", 3));
                         return run_in(c, "tidy_project", {});
                     }});
    // The assignment folder itself is the link, so the stray session is put at the top of the
    // project. Writing it below the assignment would already have changed Elsewhere after the
    // snapshot.
    cases.push_back({"tidy_project", intro, [](LinkedCourse& c) {
                         c.tree.json("A1 - Intro - v001.scoreharbour", testing::session("A", 1, "Intro"));
                         return run_in(c, "tidy_project", {});
                     }});
    // A loose details file in Assignments describes the assignment whose folder is the link, so
    // adopting it would lead there.
    cases.push_back({"adopt_assignment_files", intro, [](LinkedCourse& c) {
                         c.tree.json("Assignments/Intro.json", testing::details("Intro", "A1"));
                         return run_in(c, "adopt_assignment_files", {});
                     }});
    return cases;
}

// GoogleTest accepts letters, digits and underscores in parameter names, while places hold
// slashes, spaces and hyphens. Importing into "Assignments/A1 - Intro", the case at index 19,
// becomes import_into_project_Assignments_A1___Intro_19.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.command + "_" + info.param.place;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    // The index keeps names unique where command and place repeat, as with write_project_file on
    // Rubrics in target_cases.
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandThroughLink, ::testing::ValuesIn(link_cases()), case_name<LinkCase>);

// A call that names the linked folder's target instead of the path through
// the project: the target is no folder of the project, so the call is
// refused as naming none, and the target stays as it was.
struct TargetCase {
    std::string command;
    std::string place;  // the project's folder that is a link to Elsewhere
    // The end of the expected sentence, beginning with a space because the refused path stands
    // before it. The test looks for it as a substring.
    std::string refusal;
    std::function<CommandOutcome(LinkedCourse&)> act;
};

std::ostream& operator<<(std::ostream& out, const TargetCase& c) {
    return out << c.command << " naming the target of " << c.place;
}

class CommandNamingLinkTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(CommandNamingLinkTarget, IsRefusedAndLeavesTheTargetAsItWas) {
    const TargetCase& c = GetParam();
    LinkedCourse course;
    // Gives the target a complete assignment of its own, so a refusal cannot come from a missing
    // folder or missing details. With Assignments linked, the same folder is also reachable
    // through the project as Assignments/A1 - Intro.
    course.outside.json("Elsewhere/A1 - Intro/assignment.json", testing::details("Intro", "A1"));
    course.outside.folder("Elsewhere/A1 - Intro/Sessions");
    course.link(c.place);
    auto before = snapshot(course.elsewhere);

    auto outcome = c.act(course);

    EXPECT_EQ(snapshot(course.elsewhere), before);
    // Stricter than the test above: naming the target must make the whole call fail, not merely
    // mention a problem in a successful answer.
    EXPECT_FALSE(outcome.ok()) << answer_text(outcome);
    EXPECT_THAT(answer_text(outcome), ::testing::HasSubstr(c.refusal));
}

std::vector<TargetCase> target_cases() {
    const std::string not_a_file = " is not a rubric or gradebook file of this project.";
    const std::string not_an_assignment = " is not an assignment of this project.";
    std::vector<TargetCase> cases;
    for (const std::string& folder : std::vector<std::string>{"Rubrics", "Gradebooks"}) {
        // The three commands share one set of arguments. Each literal is turned into a std::string
        // so that the closure owns its command name.
        for (const std::string command : {"delete_project_file", "write_project_file", "keep_project_file_version"}) {
            cases.push_back({command, folder, not_a_file, [command](LinkedCourse& c) {
                                 return run_in(c, command, {{"path", (c.elsewhere / "keep.json").string()}, {"contents", "{}"}});
                             }});
        }
        // A ".." that climbs back out of the project names no file of it either.
        cases.push_back({"write_project_file", folder, not_a_file, [folder](LinkedCourse& c) {
                             // Read as text, Rubrics/../.. is the folder that holds the project.
                             // Followed on disk, the link is entered first, so the first ".." is
                             // the folder that holds Elsewhere. The path must be refused although
                             // it starts with the project's own root.
                             return run_in(c, "write_project_file",
                                           {{"path", c.at(folder + "/../../Outside/Elsewhere/keep.json")}, {"contents", "{}"}});
                         }});
    }
    // Works out the target when the case runs, since its path depends on that case's temporary
    // folder.
    auto target = [](LinkedCourse& c) { return (c.elsewhere / "A1 - Intro").string(); };
    Json renamed = {{"letter", "A"}, {"number", 1}, {"name", "Renamed"}};
    cases.push_back({"rename_assignment", "Assignments", not_an_assignment, [=](LinkedCourse& c) {
                         return run_in(c, "rename_assignment", {{"assignment", target(c)}, {"info", renamed}});
                     }});
    cases.push_back({"update_assignment", "Assignments", not_an_assignment, [=](LinkedCourse& c) {
                         return run_in(c, "update_assignment", {{"assignment", target(c)}, {"info", renamed}});
                     }});
    cases.push_back({"update_assignments", "Assignments", not_an_assignment, [=](LinkedCourse& c) {
                         return run_in(c, "update_assignments",
                                       {{"updates", Json::array({{{"assignment", target(c)}, {"info", renamed}}})}});
                     }});
    cases.push_back({"save_assignment_details", "Assignments", not_an_assignment, [=](LinkedCourse& c) {
                         return run_in(c, "save_assignment_details",
                                       {{"assignment", target(c)}, {"details", testing::details("Intro", "A1")}});
                     }});
    // Both kinds must meet the same refusal, which is about the assignment named and not about the
    // sort of file saved.
    for (const std::string kind : {"session", "rubric"}) {
        cases.push_back({"save_to_assignment", "Assignments", not_an_assignment, [=](LinkedCourse& c) {
                             return run_in(c, "save_to_assignment",
                                           {{"assignment", target(c)}, {"kind", kind}, {"fileName", "keep"}, {"contents", "{}"}});
                         }});
    }
    cases.push_back({"add_feedback_file", "Assignments", not_an_assignment, [=](LinkedCourse& c) {
                         Headers headers = {{"x-project", c.root()}, {"x-student", "Sam"}, {"x-filename", "keep.json"},
                                            {"x-assignment", target(c)}};
                         return run_raw(c.host, "add_feedback_file", "%PDF", headers);
                     }});
    cases.push_back({"pick_feedback_files", "Assignments", not_an_assignment, [=](LinkedCourse& c) {
                         // The dialog has an answer waiting, so the refusal cannot be put down to
                         // nothing having been picked.
                         c.pick({c.outside.file("Incoming/notes.pdf", "%PDF")});
                         return run_in(c, "pick_feedback_files", {{"student", "Sam"}, {"assignment", target(c)}});
                     }});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandNamingLinkTarget, ::testing::ValuesIn(target_cases()), case_name<TargetCase>);

// The rule itself: links above the project, the project folder reached
// through a link, and links beside the path are no concern; any link on the
// way below the project is, also when ".." would hide it from a lexical look.
TEST(LinkInsideProject, IsTheFirstLinkBelowTheOutermostProjectFolder) {
    TestFolder temp;
    ProjectTree real(temp / "Real");
    real.make_project();
    real.folder("Rubrics/Old");
    ProjectTree others(temp / "Others");
    fs::path via = others.link("Via", real.root());
    others.folder("Plain");
    // Leads to a folder of the same project, yet the expectations below still count it as a link.
    // Where a link points makes no difference.
    fs::path rubrics_link = real.link("Linked", real / "Rubrics");
    fs::path nested = real.link("Nested", others / "Plain");

    EXPECT_EQ(link_inside_project(real / "Rubrics/Old"), std::nullopt);
    // Via stands above the project and leads to its root, so it is passed over; below it there is
    // no link.
    EXPECT_EQ(link_inside_project(via / "Rubrics/Old"), std::nullopt);
    EXPECT_EQ(link_inside_project(others / "Plain"), std::nullopt);
    // The answer is the link met on the way, not the full path asked about.
    EXPECT_EQ(link_inside_project(real / "Linked/Old"), rubrics_link);
    // The link is reported in the caller's spelling, through Via, and not under the project's real
    // path.
    EXPECT_EQ(link_inside_project(via / "Linked"), via / "Linked");
    // Tidied as text, this path would shrink to the project root and Nested would vanish. Walking
    // it part by part finds Nested, and the path returned keeps the earlier "..".
    EXPECT_EQ(link_inside_project(real / "Rubrics/../Nested/.."), real / "Rubrics/../Nested");
    EXPECT_EQ(link_inside_project(nested), nested);

    auto refused = refuse_link_inside_project(real / "Linked/Old");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), rubrics_link.string() + " is a link to another place, so nothing was changed through it");
    // The failure also carries an error code, so callers can recognise this refusal without
    // comparing its wording.
    EXPECT_TRUE(refused.failure().is(std::errc::too_many_symbolic_link_levels));
}

// Outside any project, links are followed as before.
TEST(LinkInsideProject, LeavesWritesOutsideProjectsAlone) {
    TestFolder temp;
    fs::create_directories(temp / "Real");
    // Neither folder is a project, so the write below must go through Alias and arrive in Real.
    fs::create_symlink(temp / "Real", temp / "Alias");
    ASSERT_TRUE(write_atomically(temp / "Alias/settings.json", "{}").ok());
    EXPECT_EQ(contents_of(temp / "Real/settings.json"), "{}");
}

// A project checked while a command runs stays the folder that was checked:
// its path exchanged afterwards for a link (to a look-alike without the
// marker, or to another project), every change below the path is made in the
// checked folder, wherever it is now, and nothing changes where the link leads.
struct ExchangedProject {
    // Stays first: members are initialised in the order they are declared, and the trees and
    // `moved` are built from this folder.
    TestFolder temp;
    ProjectTree checked{temp / "Course"};
    ProjectTree outside{temp / "Outside"};
    fs::path moved = temp / "Outside/Swap";  // where the checked folder is once exchanged
    fs::path target;

    explicit ExchangedProject(bool target_is_project) {
        checked.make_project();
        // The owner's name goes into the file contents, "Course" here and "Other" in the target.
        // Both have the same file names, so the bytes show which folder a routine really reached.
        fill(checked, "Course");
        ProjectTree other(temp / "Outside/Other");
        if (target_is_project) other.make_project();
        else
            for (const char* name : {"Assignments", "Rubrics", "Class Lists", "Gradebooks", "Exports"}) other.folder(name);
        fill(other, "Other");
        target = other.root();
        outside.file("Incoming.json", "{\"from\":\"incoming\"}");
        // The link waits at the path the checked folder will move to. An exchange needs both names
        // to exist beforehand.
        outside.link("Swap", target);
    }
    static void fill(const ProjectTree& tree, const std::string& owner) {
        tree.json("Rubrics/keep.json", testing::rubric(owner));
        tree.json("Rubrics/old.json", testing::rubric(owner));
    }
    // The command's own path, now a link to the target.
    fs::path path(const std::string& relative) const { return checked / relative; }
    bool exchange() const {
        // Swaps the two names in one step, so the project path is never missing in between.
        // Neither name is followed if it is a link. Afterwards Course is the link and Outside/Swap
        // is the real, checked folder. A system or file system without this operation makes it
        // return false.
        return ::renameat2(AT_FDCWD, checked.root().c_str(), AT_FDCWD, moved.c_str(), RENAME_EXCHANGE) == 0;
    }
};

// Drops the value of a successful result and keeps the failure, so routines with different result
// types fit the one signature of ExchangeCase::act.
template <class T>
Status as_status(const Result<T>& result) {
    if (!result) return result.failure();
    return done();
}

struct ExchangeCase {
    std::string routine;
    std::function<Status(const ExchangedProject&)> act;
    // Gets the place where the checked folder lies after the exchange, because its old path then
    // leads to the target.
    std::function<void(const fs::path& moved)> expect;  // in the checked folder
};

std::vector<ExchangeCase> exchange_cases() {
    auto holds = [](const std::string& relative, const std::string& contents) {
        return [=](const fs::path& moved) { EXPECT_EQ(contents_of(moved / relative), contents) << relative; };
    };
    // Indented by two, matching the files that `fill` writes through tree.json, so contents can be
    // compared byte for byte.
    auto rubric_of = [](const std::string& owner) { return testing::rubric(owner).dump(2); };
    return {
        {"write_atomically", [](const ExchangedProject& p) { return write_atomically(p.path("Rubrics/keep.json"), "new"); },
         holds("Rubrics/keep.json", "new")},
        {"write_atomically_if_free",
         [](const ExchangedProject& p) { return as_status(write_atomically_if_free(p.path("Rubrics/fresh.json"), "fresh")); },
         holds("Rubrics/fresh.json", "fresh")},
        {"create_folders_durably",
         [](const ExchangedProject& p) { return as_status(create_folders_durably(p.path("Rubrics/Made/Deeper"))); },
         [](const fs::path& moved) { EXPECT_TRUE(fs::is_directory(moved / "Rubrics/Made/Deeper")); }},
        {"remove_entry", [](const ExchangedProject& p) { return remove_entry(p.path("Rubrics/old.json")); },
         [](const fs::path& moved) { EXPECT_FALSE(fs::exists(moved / "Rubrics/old.json")); }},
        {"rename_without_replacing",
         [](const ExchangedProject& p) {
             // Both ends are named through the exchanged path, and the file moves from one folder
             // of the project to another, so both have to resolve to the checked folder.
             return rename_without_replacing(p.path("Rubrics/old.json"), p.path("Gradebooks/old.json"));
         },
         holds("Gradebooks/old.json", rubric_of("Course"))},
        {"copy_to_new_file",
         [](const ExchangedProject& p) {
             return copy_to_new_file(p.outside / "Incoming.json", p.path("Rubrics/copy.json"));
         },
         holds("Rubrics/copy.json", "{\"from\":\"incoming\"}")},
        {"write_new_file", [](const ExchangedProject& p) { return write_new_file(p.path("Rubrics/new.json"), "new"); },
         holds("Rubrics/new.json", "new")},
        {"keep_in_history",
         [](const ExchangedProject& p) {
             return as_status(keep_in_history(p.path("Rubrics/keep.json"), std::nullopt, TransferMode::Copy));
         },
         [=](const fs::path& moved) {
             auto kept = history_of(moved / "Rubrics");
             // Stops this check before kept[0] is used if no version was kept.
             ASSERT_EQ(kept.size(), 1u);
             EXPECT_EQ(contents_of(moved / "Rubrics/.history" / kept[0]), rubric_of("Course"));
         }},
        // What a command reads there is what it writes in.
        {"read_regular_file",
         [=](const ExchangedProject& p) -> Status {
             auto read = read_regular_file(p.path("Rubrics/keep.json"));
             if (!read) return read.failure();
             // The target has a file at the same relative path, so reading through the link would
             // succeed and return the rubric of "Other". Success alone proves nothing; the
             // contents have to be compared.
             if (*read != rubric_of("Course")) return fail("read " + *read);
             return done();
         },
         [](const fs::path&) {}},
    };
}

struct ExchangeRow {
    ExchangeCase routine;
    bool target_is_project;
};

std::ostream& operator<<(std::ostream& out, const ExchangeRow& row) {
    return out << row.routine.routine << (row.target_is_project ? " with another project" : " with a look-alike");
}

class ProjectExchangedAfterItsCheck : public ::testing::TestWithParam<ExchangeRow> {};

TEST_P(ProjectExchangedAfterItsCheck, ChangesOnlyTheCheckedFolder) {
    const ExchangeRow& row = GetParam();
    ExchangedProject project(row.target_is_project);
    const auto target_before = snapshot(project.target);
    // Must exist before the check: the project is held for as long as this object lives. Without
    // it the path is looked up afresh, as the last test shows.
    HeldProjects held;
    ASSERT_TRUE(require_project_folder(project.checked.root()).ok());
    // Comes after the check and before the routine, which is the moment under test. The assertion
    // on the link then confirms that the path really leads elsewhere.
    ASSERT_TRUE(project.exchange());
    ASSERT_TRUE(fs::is_symlink(project.checked.root()));

    auto done = row.routine.act(project);

    EXPECT_TRUE(done.ok()) << done.error();
    EXPECT_EQ(snapshot(project.target), target_before);
    // An unchanged target is not enough, since a routine that did nothing would pass that too.
    // This looks for the effect in the folder at its new place.
    row.routine.expect(project.moved);
    // Asked again, the check answers for the folder it held.
    EXPECT_TRUE(require_project_folder(project.checked.root()).ok());
}

std::vector<ExchangeRow> exchange_rows() {
    std::vector<ExchangeRow> rows;
    // Runs each of the nine routines against both kinds of target, giving 18 rows.
    for (bool target_is_project : {false, true})
        for (const auto& routine : exchange_cases()) rows.push_back({routine, target_is_project});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Routines, ProjectExchangedAfterItsCheck, ::testing::ValuesIn(exchange_rows()),
                         [](const ::testing::TestParamInfo<ExchangeRow>& info) {
                             // The suffix keeps the two rows of a routine apart, as in
                             // remove_entry_lookalike and remove_entry_other.
                             return info.param.routine.routine + (info.param.target_is_project ? "_other" : "_lookalike");
                         });

// The checked folder that no longer holds the marker is no longer the
// project: the check and every change in it are refused with the check's
// sentence, also when the path now leads to a project again.
TEST(ProjectExchangedAfterItsCheck, IsRefusedOnceTheCheckedFolderLostItsMarker) {
    // The target is a full project here, so a check that simply followed the path after the
    // exchange would succeed.
    ExchangedProject project(true);
    const auto target_before = snapshot(project.target);
    HeldProjects held;
    ASSERT_TRUE(require_project_folder(project.checked.root()).ok());
    // Removed while the path still leads to the checked folder; after the exchange the same path
    // would reach the target's marker.
    fs::remove(project.checked / "scoreharbour-project.json");
    ASSERT_TRUE(project.exchange());
    // Uses the path the command knows, not the place the folder has moved to.
    const std::string sentence = project.checked.root().string() + " is not a ScoreHarbour project folder.";

    EXPECT_EQ(require_project_folder(project.checked.root()).error(), sentence);
    auto written = write_atomically(project.path("Rubrics/keep.json"), "new");
    ASSERT_FALSE(written.ok());
    // Compares the end of the message, so a routine may put its own words before the check's
    // sentence.
    EXPECT_THAT(written.error(), ::testing::EndsWith(sentence));
    EXPECT_THAT(remove_entry(project.path("Rubrics/old.json")).error(), ::testing::EndsWith(sentence));
    EXPECT_EQ(snapshot(project.target), target_before);
    EXPECT_EQ(contents_of(project.moved / "Rubrics/keep.json"), testing::rubric("Course").dump(2));
}

// Outside a command nothing is held: the path is asked afresh each time.
TEST(ProjectExchangedAfterItsCheck, OutsideACommandThePathIsAskedEachTime) {
    // Uses the look-alike, so the second answer must change from yes to no: with no HeldProjects
    // alive, the path now leads to a folder without the marker.
    ExchangedProject project(false);
    ASSERT_TRUE(require_project_folder(project.checked.root()).ok());
    ASSERT_TRUE(project.exchange());
    EXPECT_FALSE(require_project_folder(project.checked.root()).ok());
}

}  // namespace
}  // namespace scoreharbour
