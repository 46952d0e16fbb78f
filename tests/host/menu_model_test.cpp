/*
 * Checks the window's menu tree, the entries for recently opened files and the two text
 * conversions that menus need. flatten() turns the nested entries into plain lines, so that a
 * whole menu can be compared with a written list or with the pages declared in config/pages.json.
 * The accelerator test joins both halves: it walks the real menu and passes its keys through
 * accelerator_notation(). The later tests feed small tables of input and expected text to the
 * recent-file and notation functions, with no window involved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "menu/menu_model.h"
#include "menu/menu_notation.h"

namespace scoreharbour {
namespace {

// One line per entry: "id|label|accelerators|enabled" (further keys after blanks), "—" for a separator,
// "edit:<n>|label|accelerator" for the system's editing items, children indented.
void flatten(const std::vector<MenuEntry>& entries, const std::string& indent, std::vector<std::string>& lines) {
    // The entry's own line is pushed before its children, so the lines follow the order on screen
    // from top to bottom.
    for (const auto& entry : entries) {
        switch (entry.kind) {
        case MenuEntryKind::Separator: lines.push_back(indent + "—"); break;
        case MenuEntryKind::Edit:
            // The number is the enum's integer value, so reordering the edit actions changes the
            // expected lines even when the menu looks the same. A disabled state is not written
            // for these entries.
            lines.push_back(indent + "edit:" + std::to_string(static_cast<int>(entry.edit_action)) + "|" + entry.label +
                            "|" + entry.accelerator);
            break;
        case MenuEntryKind::Item:
        case MenuEntryKind::Submenu: {
            // The main accelerator comes first and the others follow after blanks, so their order
            // counts too: zooming in gives "CmdOrCtrl+= CmdOrCtrl+Plus CmdOrCtrl+numadd".
            std::string keys = entry.accelerator;
            for (const auto& more : entry.more_accelerators) keys += " " + more;
            lines.push_back(indent + entry.id + "|" + entry.label + "|" + keys + (entry.enabled ? "" : "|disabled"));
            break;
        }
        }
        // Each level adds two blanks. The placeholder for recent files sits two levels below File
        // and so starts with four.
        if (entry.kind == MenuEntryKind::Submenu) flatten(entry.children, indent + "  ", lines);
    }
}

TEST(WindowMenu, HasTheFullStructureInOrder) {
    std::vector<std::string> lines;
    flatten(window_menu(), "", lines);
    // A label, id, key or position changed in the menu has to be changed here as well. Of the top
    // menus only File carries an id; the others start with "|" because theirs is empty.
    std::vector<std::string> expected = {
        "file|&File|",
        "  file.new|&New Grading Session|CmdOrCtrl+N",
        "  file.open|&Open\u2026|CmdOrCtrl+O",
        "  file.recent|Open &Recent|",
        "    file.recent.none|No recent files||disabled",
        "  —",
        "  file.newProject|New &Project Folder\u2026|",
        "  file.setProject|Set Pro&ject\u2026|",
        "  file.start|S&tart Screen\u2026|",
        "  —",
        "  file.save|&Save|CmdOrCtrl+S",
        "  file.saveAs|Save &As\u2026|CmdOrCtrl+Shift+S",
        "  file.autosave|A&utosave\u2026|",
        "  —",
        "  file.importJson|&Import Session (JSON)\u2026|CmdOrCtrl+I",
        "  file.exportJson|&Export Session (JSON)\u2026|CmdOrCtrl+E",
        "  —",
        "  file.dataFolder|Open &Data Folder|",
        "  —",
        "  file.exit|E&xit|",
        "|&Edit|",
        "  edit:0|Undo|CmdOrCtrl+Z",
        "  edit:1|Redo|CmdOrCtrl+Shift+Z",
        "  —",
        "  edit:2|Cu&t|CmdOrCtrl+X",
        "  edit:3|&Copy|CmdOrCtrl+C",
        "  edit:4|&Paste|CmdOrCtrl+V",
        "  —",
        "  edit:5|Select &All|CmdOrCtrl+A",
        "|&View|",
        "  view.tab.home|&Home|CmdOrCtrl+Shift+H",
        "  —",
        "  view.tab.assignment-library|Assignments|CmdOrCtrl+1",
        "  view.tab.rubric-library|Rubrics|CmdOrCtrl+2",
        "  view.tab.assignment-prompt-generator|Assignment Details|CmdOrCtrl+3",
        "  view.tab.ai-prompt-generator|AI Rubric Prompt|CmdOrCtrl+4",
        "  view.tab.rubric-creator|Rubric Builder|CmdOrCtrl+5",
        "  view.tab.lesson-planner|Lesson Planner|CmdOrCtrl+6",
        "  view.tab.class-manager|Class Manager|CmdOrCtrl+7",
        "  view.tab.grading-tool|Grading Tool|CmdOrCtrl+8",
        "  view.tab.gradebook|Grade Book|CmdOrCtrl+9",
        "  view.tab.calculators|Calculators|",
        "  view.tab.policy-manager|Policy Manager|",
        "  view.tab.logo-settings|Logo Settings|",
        "  view.tab.help|Help|",
        "  —",
        "  view.zoomIn|Zoom &In|CmdOrCtrl+= CmdOrCtrl+Plus CmdOrCtrl+numadd",
        "  view.zoomOut|Zoom &Out|CmdOrCtrl+- CmdOrCtrl+numsub",
        "  view.zoomReset|&Actual Size|CmdOrCtrl+0 CmdOrCtrl+num0",
        "  —",
        "  view.fullscreen|&Full Screen|F11",
        "|&Help|",
        "  help.guide|ScoreHarbour &Help|F1",
        "  help.tour|Take the &Tour|",
        "  —",
        "  help.about|&About ScoreHarbour|",
    };
    EXPECT_EQ(lines, expected);
}

// Walks the tree with a list of entries still to visit instead of recursion. The order of the
// visit does not matter, since only repeats and the total are checked.
TEST(WindowMenu, EveryAcceleratorTranslatesAndNoneRepeats) {
    std::vector<std::string> seen;
    // The menu needs a name of its own because pending holds pointers into it; they stay valid as
    // long as it lives and is not changed.
    const auto menu = window_menu();
    std::vector<const MenuEntry*> pending;
    for (const auto& entry : menu) pending.push_back(&entry);
    while (!pending.empty()) {
        const MenuEntry* entry = pending.back();
        pending.pop_back();
        for (const auto& child : entry->children) pending.push_back(&child);
        std::vector<std::string> keys = entry->more_accelerators;
        if (!entry->accelerator.empty()) keys.push_back(entry->accelerator);
        for (const auto& key : keys) {
            // Keys are compared after translation, so two spellings that end up as the same key
            // press count as a repeat.
            std::string notation = accelerator_notation(key);
            EXPECT_FALSE(notation.empty()) << key;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), notation), 0) << notation;
            seen.push_back(notation);
        }
    }
    // File has 6 keys, Edit 6, the pages 10, zooming 3 + 2 + 2, full screen 1 and the guide 1,
    // which makes 31. A new accelerator needs this number raised.
    EXPECT_EQ(seen.size(), 31u);
}

// The View menu's page items are those of config/pages.json, in its order,
// with Home set apart by a separator.
TEST(WindowMenu, ListsThePagesOfThePageList) {
    // The path starts from this source file as the compiler was given it, two folders up from
    // tests/host, so the test needs the source tree at hand when it runs.
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "config" / "pages.json");
    ASSERT_TRUE(in) << "config/pages.json";
    const auto declared = nlohmann::json::parse(in);
    std::vector<std::string> expected;
    for (const auto& page : declared.at("pages")) {
        // A page may give a shorter "menuTitle" for the menu; otherwise its title is used. The
        // title is looked up in both cases, so a page without one makes at() throw. A page without
        // "key" gives an empty accelerator.
        expected.push_back("view.tab." + page.at("id").get<std::string>() + "|" +
                           page.value("menuTitle", page.at("title").get<std::string>()) + "|" +
                           page.value("key", std::string()));
        // A page that belongs to no group is followed by a separator.
        if (!page.contains("group")) expected.push_back("—");
    }
    const auto menu = window_menu();
    const auto view = std::find_if(menu.begin(), menu.end(), [](const MenuEntry& entry) { return entry.label == "&View"; });
    ASSERT_NE(view, menu.end());
    std::vector<std::string> lines;
    flatten(view->children, "", lines);
    ASSERT_GE(lines.size(), expected.size());
    // The zoom and full-screen items come after the pages, so only the leading lines are compared.
    // The size check above keeps resize() from padding a short list with empty lines.
    lines.resize(expected.size());
    EXPECT_EQ(lines, expected);
}

struct RecentCase {
    std::vector<std::string> paths;
    std::vector<std::string> lines;  // "id|label", "—", or "id|label|disabled"
};

// Writes entries as flatten() does but leaves out the accelerator, which is checked to be empty
// instead. That check has to be an EXPECT, because a failing ASSERT returns without a value and
// does not compile in a function that returns one.
std::vector<std::string> recent_lines(const std::vector<std::string>& paths) {
    std::vector<std::string> lines;
    for (const auto& entry : recent_menu_entries(paths)) {
        if (entry.kind == MenuEntryKind::Separator) {
            lines.push_back("—");
            continue;
        }
        lines.push_back(entry.id + "|" + entry.label + (entry.enabled ? "" : "|disabled"));
        EXPECT_TRUE(entry.accelerator.empty());
    }
    return lines;
}

class RecentMenu : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentMenu, ListsOneItemPerPathThenClear) { EXPECT_EQ(recent_lines(GetParam().paths), GetParam().lines); }

// Ids count from 0 and labels from 1. Only the first nine entries get a digit as access key, so
// the tenth is its bare name. An ampersand in a file name is doubled to keep it from marking an
// access key, while an underscore stays as it is at this stage. Without paths there is one
// disabled placeholder, with neither separator nor clear item.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentMenu,
    ::testing::Values(
        RecentCase{{}, {"file.recent.none|No recent files|disabled"}},
        RecentCase{{"/home/ana/Week 1.scoreharbour", "/home/ana/Sessions/R&D.scoreharbour"},
                   {"file.recent.0|&1 Week 1.scoreharbour", "file.recent.1|&2 R&&D.scoreharbour", "—",
                    "file.recent.clear|&Clear Recent Files"}},
        RecentCase{{"/a/1.json", "/a/2.json", "/a/3.json", "/a/4.json", "/a/5.json", "/a/6.json", "/a/7.json",
                    "/a/8.json", "/a/9.json", "/a/ten_th.json"},
                   {"file.recent.0|&1 1.json", "file.recent.1|&2 2.json", "file.recent.2|&3 3.json",
                    "file.recent.3|&4 4.json", "file.recent.4|&5 5.json", "file.recent.5|&6 6.json",
                    "file.recent.6|&7 7.json", "file.recent.7|&8 8.json", "file.recent.8|&9 9.json",
                    "file.recent.9|ten_th.json", "—", "file.recent.clear|&Clear Recent Files"}}));

// A trailing slash or "/." is passed over to reach the last real name. Where no such name exists,
// as for "/", a path ending in ".." or an empty one, the path comes back unchanged.
TEST(RecentMenu, NamesAFileByItsLastComponentOrItsWholePath) {
    struct Case {
        std::string path;
        std::string name;
    };
    for (const auto& item : std::vector<Case>{
             {"/home/ana/Week 1.scoreharbour", "Week 1.scoreharbour"},
             {"Week 1.scoreharbour", "Week 1.scoreharbour"},
             {"/home/ana/Sessions/", "Sessions"},
             {"/home/ana/Sessions/.", "Sessions"},
             {"/", "/"},
             {"/home/ana/..", "/home/ana/.."},
             {"", ""},
         })
        EXPECT_EQ(recent_file_name(item.path), item.name) << item.path;
}

// A single ampersand becomes an underscore, a doubled one becomes a plain ampersand, and an
// underscore already in the text is doubled so that it shows as itself. An ampersand at the very
// end has no letter to mark and is kept.
TEST(MenuNotation, TurnsAccessKeysIntoMnemonics) {
    struct Case {
        std::string label;
        std::string mnemonic;
    };
    for (const auto& item : std::vector<Case>{
             {"&File", "_File"},
             {"Set Pro&ject\u2026", "Set Pro_ject\u2026"},
             {"&1 R&&D.scoreharbour", "_1 R&D.scoreharbour"},
             {"&2 week_1 notes.json", "_2 week__1 notes.json"},
             {"No recent files", "No recent files"},
             {"Trailing &", "Trailing &"},
         })
        EXPECT_EQ(mnemonic_label(item.label), item.mnemonic) << item.label;
    // The literal form is for text without access keys: underscores are doubled and ampersands are
    // left alone.
    EXPECT_EQ(literal_mnemonic_label("Save_as & close"), "Save__as & close");
}

// Letters become lower case, and signs and number-pad keys become key names. An unknown modifier
// or key, such as Hyper or F99, empties the whole result instead of being dropped from it; the
// window menu test relies on this to notice a key that cannot be translated.
TEST(MenuNotation, TranslatesAccelerators) {
    struct Case {
        std::string accelerator;
        std::string notation;
    };
    for (const auto& item : std::vector<Case>{
             {"CmdOrCtrl+N", "<Control>n"},
             {"CmdOrCtrl+Shift+S", "<Control><Shift>s"},
             {"CmdOrCtrl+=", "<Control>equal"},
             {"CmdOrCtrl+-", "<Control>minus"},
             {"CmdOrCtrl+0", "<Control>0"},
             {"CmdOrCtrl+Plus", "<Control>plus"},
             {"CmdOrCtrl+numadd", "<Control>KP_Add"},
             {"CmdOrCtrl+numsub", "<Control>KP_Subtract"},
             {"CmdOrCtrl+num0", "<Control>KP_0"},
             {"CmdOrCtrl+9", "<Control>9"},
             {"F1", "F1"},
             {"F11", "F11"},
             {"Alt+F4", "<Alt>F4"},
             {"", ""},
             {"CmdOrCtrl+Hyper+K", ""},
             {"F99", ""},
         })
        EXPECT_EQ(accelerator_notation(item.accelerator), item.notation) << item.accelerator;
}

}  // namespace
}  // namespace scoreharbour
