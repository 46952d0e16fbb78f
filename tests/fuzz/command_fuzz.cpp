// Hostile calls of every command through the dispatcher's entry point, in a
// temporary home holding projects with links out of them and (beside the
// home) a folder the calls must never reach and the shared folders the links
// lead to. Calls name the linked folders both through the projects and by
// their targets. Each call must answer, with a value or a sentence, in valid
// UTF-8, within a few seconds, read nothing in the outside folder and change
// nothing outside the home, the shared folders included. A run makes a fixed number of calls, which follow
// from the seed alone: each run takes a new seed and prints it first, and the
// seed given back (argument or SCOREHARBOUR_FUZZ_SEED) repeats the run call
// for call, however busy the machine is.
//
//   command_fuzz [--calls N] [--seed S]

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define SCOREHARBOUR_FUZZ_SANITIZED 1
#endif

#include "assignments/assignment_arguments.h"
#include "storage/json_text.h"
#include "command_calls.h"
#include "damaged_bodies.h"
#include "import_fixture.h"
#include "project_tree.h"
#include "storage/unicode_text.h"

namespace scoreharbour::fuzz {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

#ifdef SCOREHARBOUR_FUZZ_SANITIZED
constexpr auto longest_call = std::chrono::seconds(10);
#else
constexpr auto longest_call = std::chrono::seconds(5);
#endif
// The home is built afresh this often, so files the calls make do not pile up.
constexpr int calls_per_home = 400;

// What a crash or a hang reports: the call in progress, kept where a signal
// handler can write it without allocating.
char current_call[4096] = "(before the first call)";
std::atomic<std::int64_t> call_started_ns{0};

void write_current_call() {
    const char intro[] = "\ncommand_fuzz: the call in progress was:\n";
    [[maybe_unused]] auto a = ::write(2, intro, sizeof intro - 1);
    [[maybe_unused]] auto b = ::write(2, current_call, std::strlen(current_call));
    [[maybe_unused]] auto c = ::write(2, "\n", 1);
}

#ifndef SCOREHARBOUR_FUZZ_SANITIZED
void on_fatal_signal(int signal_number) {
    write_current_call();
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}
#endif

void report_crashes() {
#ifdef SCOREHARBOUR_FUZZ_SANITIZED
    __sanitizer_set_death_callback(write_current_call);
#else
    static std::vector<char> alternate(1 << 16);
    stack_t stack{};
    stack.ss_sp = alternate.data();
    stack.ss_size = alternate.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_ONSTACK;
    for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(signal_number, &action, nullptr);
#endif
}

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// A call that never returns is reported from here, since it cannot report itself.
void watch_for_hangs() {
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            auto started = call_started_ns.load();
            if (started == 0) continue;
            if (now_ns() - started > std::chrono::duration_cast<std::chrono::nanoseconds>(longest_call).count() * 3) {
                const char text[] = "\ncommand_fuzz: a call has not answered for three times the longest allowed\n";
                [[maybe_unused]] auto written = ::write(2, text, sizeof text - 1);
                write_current_call();
                std::_Exit(1);
            }
        }
    }).detach();
}

// Bytes shown safely in a report: printable ASCII as it is, the rest escaped,
// long texts cut.
std::string shown(std::string_view bytes, std::size_t limit = 600) {
    std::string out;
    for (unsigned char c : bytes.substr(0, limit)) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    if (bytes.size() > limit) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

std::string describe(const CommandRequest& request) {
    std::string_view body(reinterpret_cast<const char*>(request.body.data()), request.body.size());
    std::string text = request.name + (request.raw ? " (raw)" : "") + " body: " + shown(body);
    for (const auto& [name, value] : request.headers) text += "\n  " + name + ": " + shown(value, 300);
    return text;
}

// The home: Documents, a course project with links out of it, a project
// whose own folders are links out of it, a second project to copy from, a
// loose document; and beside it the folder no call may even read and the
// shared folders the links lead to, which calls may read but never change.
struct Layout {
    testing::TestFolder root;
    fs::path home = root / "home";
    fs::path outside = root / "outside";
    fs::path shared = root / "shared";
    fs::path course = home / "Course";
    fs::path linked = home / "Linked Course";
    fs::path starter = home / "Starter";
    fs::path working = home / "cwd" / "here";

    // The linked project's folders, and in the course an assignment's
    // Sessions and a student's feedback folders, each a link into `shared`.
    static inline const std::vector<std::pair<std::string, std::string>> linked_folders = {
        {"Linked Course/Rubrics", "rubrics"},
        {"Linked Course/Gradebooks", "gradebooks"},
        {"Linked Course/Assignments", "assignments"},
        {"Course/Assignments/B1 - Lab/Sessions", "sessions"},
        {"Course/Feedback Files/Sam", "feedback"},
        {"Course/Assignments/A3 - Essay/Feedback Files/Sam", "essay feedback"},
    };

    void build_shared() const {
        testing::ProjectTree tree(shared);
        tree.json("rubrics/keep.json", testing::rubric("Shared"));
        tree.json("gradebooks/keep.json", testing::gradebook());
        tree.json("assignments/E1 - Linked/assignment.json", testing::details("Linked", "E1"));
        tree.json("assignments/E1 - Linked/Sessions/E1 - Linked - v001.scoreharbour", testing::session("E", 1, "Linked"));
        tree.json("sessions/B1 - Lab - v001.scoreharbour", testing::session("B", 1, "Lab"));
        tree.file("feedback/notes.pdf", "%PDF-1.4 fictional");
        tree.file("essay feedback/notes.pdf", "%PDF-1.4 fictional");
    }

    void build_outside() const {
        testing::ProjectTree tree(outside);
        tree.json("secret.json", testing::rubric("Secret"));
        tree.json("folder/inner.json", testing::details("Inner", "Z9"));
    }

    void build_home() const {
        std::error_code ignored;
        fs::remove_all(home, ignored);
        testing::ProjectTree course_tree(course);
        course_tree.make_project(R"({"assignments":["Essays"]})");
        course_tree.json("Assignments/A3 - Essay/assignment.json", testing::details("Essay", "A3"));
        course_tree.json("Assignments/A3 - Essay/Sessions/A3 - Essay - v001.scoreharbour", testing::session("A", 3, "Essay"));
        course_tree.json("Assignments/B1 - Lab/assignment.json", testing::details("Lab", "B1"));
        course_tree.json("Assignments/loose.json", testing::details("Loose", "C2"));
        course_tree.json("Rubrics/Lab.json", testing::rubric("Lab"));
        course_tree.json("Gradebooks/Fall.json", testing::gradebook());
        course_tree.file("Exports/report.pdf", "%PDF-1.4 fictional");
        course_tree.file("Class Lists/roster.csv", "id,name\n1001,Sam\n");
        course_tree.file("notes.txt", "loose notes");
        course_tree.link("Rubrics/Linked.json", outside / "secret.json");
        course_tree.link("Assignments/Linked", outside / "folder");
        course_tree.link("Gradebooks/Dangling.json", outside / "missing.json");
        testing::ProjectTree(linked).make_project();
        for (const auto& [place, target] : linked_folders) {
            fs::remove_all(home / place);
            testing::ProjectTree(home).link(place, shared / target);
        }
        testing::ProjectTree starter_tree(starter);
        starter_tree.make_project(R"({"rubrics":["Labs"]})");
        starter_tree.json("Assignments/D4 - Poster/assignment.json", testing::details("Poster", "D4"));
        starter_tree.json("Rubrics/Poster.json", testing::rubric("Poster"));
        testing::ProjectTree documents(home / "Documents");
        documents.json("graded.scoreharbour", testing::anonymous_session());
        fs::create_directories(working);
        fs::create_directories(home / ".local/share");
    }
};

// Saves to the path they are given, wherever it lies (a document the user
// chose, a version beside it, a folder made a project): these never name a
// target of a link, or they would rightly write there.
const std::set<std::string_view> writes_where_told = {"save_document", "save_document_version", "make_project_folder"};

// Everything a call may name: the home's own paths in several spellings,
// and texts no page would send.
class Generator {
public:
    Generator(std::uint64_t seed, const Layout& layout)
        : random_(seed), home_(layout.home.string()), course_(layout.course.string()), shared_(layout.shared.string()) {
        const std::string& course = course_;
        for (const std::string relative :
             {"", "/", "/.", "/Assignments", "/Assignments/A3 - Essay", "/Assignments/A3 - Essay/",
              "/Assignments/B1 - Lab", "/Assignments/Missing", "/Assignments/loose.json",
              "/Assignments/A3 - Essay/assignment.json", "/Assignments/A3 - Essay/Sessions",
              "/Assignments/A3 - Essay/Sessions/A3 - Essay - v001.scoreharbour", "/Rubrics", "/Rubrics/Lab.json",
              "/Rubrics/./Lab.json", "/Rubrics/../Rubrics/Lab.json", "/Rubrics/New.json",
              "/Rubrics/.history", "/Gradebooks/Fall.json", "/Exports/report.pdf",
              "/Class Lists/roster.csv", "/notes.txt", "/scoreharbour-project.json",
              "/Assignments/../Rubrics"})
            paths_.push_back(course + relative);
        suffix_bases_ = paths_;  // all inside the course, however a text ends them
        for (const fs::path& path :
             {layout.starter, layout.starter / "Rubrics/Poster.json", layout.starter / "Assignments/D4 - Poster",
              layout.home / "Documents", layout.home / "Documents/graded.scoreharbour",
              layout.home / "Documents/ScoreHarbour", layout.home / "Documents/new.scoreharbour",
              layout.home / "nowhere/deeper/file.json", layout.working})
            paths_.push_back(path.string());
        for (const char* relative : {"relative.json", ".", "..", "./x", ""}) paths_.emplace_back(relative);
        // The linked folders, through the projects and by their targets.
        linked_ = layout.linked.string();
        for (const std::string relative :
             {"/Rubrics", "/Rubrics/keep.json", "/Rubrics/New.json", "/Gradebooks/keep.json", "/Assignments",
              "/Assignments/E1 - Linked", "/Assignments/E1 - Linked/Sessions",
              "/Assignments/E1 - Linked/Sessions/E1 - Linked - v001.scoreharbour"})
            linked_paths_.push_back(linked_ + relative);
        for (const std::string relative :
             {"/Assignments/B1 - Lab", "/Assignments/B1 - Lab/Sessions",
              "/Assignments/B1 - Lab/Sessions/B1 - Lab - v001.scoreharbour", "/Assignments/A3 - Essay",
              "/Feedback Files/Sam/notes.pdf", "/Assignments/A3 - Essay/Feedback Files/Sam/notes.pdf"})
            linked_paths_.push_back(course + relative);
        paths_.push_back(linked_);
        paths_.insert(paths_.end(), linked_paths_.begin(), linked_paths_.end());
        for (const std::string relative :
             {"/rubrics", "/rubrics/keep.json", "/rubrics/New.json", "/gradebooks/keep.json", "/assignments",
              "/assignments/E1 - Linked", "/assignments/E1 - Linked/Sessions", "/sessions",
              "/sessions/B1 - Lab - v001.scoreharbour", "/feedback/notes.pdf", "/essay feedback/notes.pdf"})
            targets_.push_back(shared_ + relative);
        // Saves whose path would name a folder of `shared` if cut at the NUL.
        for (const std::string relative : {"/rubrics", "/assignments/E1 - Linked", "/sessions"})
            nul_cut_.push_back(shared_ + relative + std::string("\0.json", 6));
        hostile_ = {"",
                    " ",
                    "\t\n",
                    std::string(1, '\0'),
                    "a" + std::string(1, '\0') + "b",
                    "\x01\x1F\x7F",
                    "\xC2\x85 next line",
                    "\xEF\xBF\xBD",
                    "\xE2\x80\xAE" "evil.fdp",
                    "\xF0\x9F\x98\x80 emoji",
                    "\xE3\x80\x80",
                    std::string(300, 'n'),
                    std::string(5000, 'x'),
                    "..",
                    ".",
                    "~$lock",
                    ".hidden",
                    "CON",
                    "a:b*?\"<>|",
                    "%",
                    "%00",
                    "%zz",
                    "+",
                    "A3 - Essay",
                    "Essays",
                    "rubrics",
                    "gradebooks",
                    "assignments",
                    "exports",
                    "classLists",
                    "warning",
                    "error",
                    "info",
                    "https://example.invalid/x?y#z",
                    "file:///etc/passwd",
                    "javascript:alert(1)",
                    "mailto:a@example.invalid",
                    "{}",
                    "[]",
                    "null",
                    "{\"a\":1}"};
        for (const auto& item : testing::damaged_bodies()) seeds_.push_back(item.body);
    }

    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : random_() % n; }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

    // A target of a link only where the call is no save to wherever it is
    // told (see `names_targets`), which may well write there.
    const std::string& path() {
        if (names_targets_ && chance(20)) return targets_[below(targets_.size())];
        return paths_[below(paths_.size())];
    }

    std::string random_text() {
        static const std::vector<std::string> pieces = {"a", "Z", "0", " ", ".", "-", "(", ")", "/", "\\", "%",
                                                        "\xC3\xA9", "\xE2\x80\x8B", "\xF0\x9F\x93\x9A", "\"", "'",
                                                        "\t", std::string(1, '\0'), "\x1B", "..", "json"};
        std::string text;
        for (auto n = below(24); n > 0; --n) text += pieces[below(pieces.size())];
        // Pieces may join into "..", or start at "/": either would reach past the home.
        for (auto at = text.find(".."); at != std::string::npos; at = text.find("..")) text[at + 1] = '_';
        if (!text.empty() && text.front() == '/') text.insert(0, "x");
        return text;
    }

    std::string text() {
        auto pick = below(100);
        if (pick < 45) return path();
        if (pick < 65) return hostile_[below(hostile_.size())];
        if (pick < 80)
            return suffix_bases_[below(suffix_bases_.size())] +
                   (chance(50) ? hostile_[below(hostile_.size())] : random_text());
        return random_text();
    }

    json number() {
        static const std::vector<json> numbers = {0,   1,  -1, 3, 2147483647, -2147483648LL, 2147483648LL,
                                                  4294967295LL, 4294967296LL, 9223372036854775807LL,
                                                  json(18446744073709551615ULL), 0.5, -0.0, 1e308, 3.0};
        return numbers[below(numbers.size())];
    }

    json value(int depth = 0) {
        switch (below(depth > 3 ? 4 : 7)) {
        case 0: return nullptr;
        case 1: return chance(50);
        case 2: return number();
        case 3: return text();
        case 4: {
            json list = json::array();
            for (auto n = below(4); n > 0; --n) list.push_back(value(depth + 1));
            return list;
        }
        case 5: return nested_value();
        default: {
            json object = json::object();
            for (auto n = below(4); n > 0; --n) object[chance(50) ? text() : key_name()] = value(depth + 1);
            return object;
        }
        }
    }

    // A nested value small enough to build as a value; deeper ones are
    // written as text (`deep_text`), since building them would take the
    // generator's own stack.
    json nested_value() {
        if (!chance(10)) return json::array({text()});
        json inner = "deep";
        for (auto levels = 1 + below(40); levels > 0; --levels)
            inner = chance(50) ? json::array({inner}) : json{{"k", inner}};
        return inner;
    }

    // A JSON text nested `levels` deep, arrays and objects mixed.
    std::string deep_text(std::size_t levels) {
        std::string opening, closing;
        opening.reserve(levels * 6);
        closing.reserve(levels);
        for (std::size_t i = 0; i < levels; ++i) {
            bool list = chance(50);
            opening += list ? "[" : "{\"k\":";
            closing += list ? ']' : '}';
        }
        std::reverse(closing.begin(), closing.end());
        return opening + "\"deep\"" + closing;
    }

    // How deep a deep argument goes: at the dispatcher's limit and just past
    // it, and far past it, up to where copying the value would take the whole
    // stack of a build without the limit.
    std::size_t deep_levels() {
        switch (below(4)) {
        case 0: return max_json_nesting - 3 + below(6);
        case 1: return 1000 + below(4000);
        case 2: return 20000 + below(20000);
        default: return 100000 + below(100000);
        }
    }

    // A body that gets past each check of a handler that copies its JSON
    // arguments (a real project and assignment, a title), with the copied
    // value nested deep. `placeholder` marks where the deep text goes.
    std::optional<std::string> deep_seed(const CommandSpec& spec) {
        static const std::string placeholder = "\"@deep@\"";
        json args;
        const std::string name(spec.name);
        if (name == "set_project_categories") {
            args = {{"project", course_}, {"categories", {{"assignments", "@deep@"}}}};
        } else if (name == "save_assignment_details") {
            args = {{"project", course_}, {"details", {{"assignmentTitle", "Essay"}, {"rubric", "@deep@"}}}};
            if (chance(50)) args["assignment"] = course_ + "/Assignments/A3 - Essay";
        } else if (name == "update_assignments") {
            args = {{"project", course_},
                    {"updates", json::array({{{"assignment", course_ + "/Assignments/B1 - Lab"},
                                              {"info", {{"letter", "B"}, {"number", 1}, {"name", "Lab"}}},
                                              {"details", {{"notes", "@deep@"}}}}})}};
        } else if (name == "write_workspace" || name == "save_document" || name == "write_project_file") {
            // JSON carried as text, read again by the handler or the page.
            args = {{"contents", "@deep@"}, {"path", course_ + "/Rubrics/Lab.json"}, {"project", course_}};
            std::string body = args.dump();
            std::string inner = json(deep_text(deep_levels())).dump();
            return body.replace(body.find(placeholder), placeholder.size(), inner);
        } else {
            return std::nullopt;
        }
        std::string body = args.dump();
        return body.replace(body.find(placeholder), placeholder.size(), deep_text(deep_levels()));
    }

    std::string key_name() {
        static const std::vector<std::string> keys = {"letter", "number", "name", "description", "category", "order",
                                                      "assignmentTitle", "title", "criteria", "session", "format",
                                                      "categories", "assignment", "info", "details", "app"};
        return keys[below(keys.size())];
    }

    json info() {
        json object = json::object();
        for (const char* key : {"letter", "name", "description", "category"})
            if (chance(60)) object[key] = chance(90) ? json(text()) : value();
        for (const char* key : {"number", "order"})
            if (chance(60)) object[key] = chance(90) ? number() : value();
        return object;
    }

    // Kinds are told apart by their check: the same check with and without `optional`.
    json argument(const ArgKind& kind) {
        if (chance(8)) return value();  // of the wrong kind, as often as not
        if (kind.optional && chance(25)) return nullptr;
        if (kind.check == arg::text.check) return text();
        if (kind.check == arg::int32.check) return number();
        if (kind.check == arg::text_list.check) {
            json list = json::array();
            for (auto n = below(5); n > 0; --n) list.push_back(text());
            return list;
        }
        if (kind.check == arg::text_map.check) {
            json object = json::object();
            for (auto n = below(5); n > 0; --n) object[text()] = chance(90) ? json(text()) : value();
            return object;
        }
        if (kind.check == arg::assignment_info.check) return info();
        if (kind.check == arg::assignment_updates.check) {
            json list = json::array();
            for (auto n = below(4); n > 0; --n) {
                json update = {{"assignment", text()}, {"info", info()}};
                if (chance(50)) update["details"] = chance(50) ? info() : value();
                list.push_back(std::move(update));
            }
            return list;
        }
        return chance(50) ? info() : value();  // any JSON
    }

    // A JSON text damaged as a careless or hostile sender would damage it.
    std::string damaged(std::string text) {
        if (chance(20) || text.empty()) return seeds_[below(seeds_.size())];
        static const std::vector<std::string> inserts = {"\xFF", "\xC3", "\xED\xA0\x80", std::string(1, '\0'), "\x01",
                                                         "[", "{", "\"", "\\", "\\u", "\\ud800", "]", "}", ",", "1e999"};
        for (auto n = 1 + below(3); n > 0; --n) {
            auto at = below(text.size() + 1);
            switch (below(4)) {
            case 0: text.insert(at, inserts[below(inserts.size())]); break;
            case 1: text.resize(at); break;
            case 2:
                if (!text.empty()) text[below(text.size())] = static_cast<char>(below(256));
                break;
            default: text.insert(at, text.substr(0, below(text.size() + 1))); break;
            }
        }
        return text;
    }

    // Damage can bend a path of the home into one beside it ("/work" into "/woHk", or a cut
    // inside it): such a path loses its leading "/", and ".." its second dot, so every
    // path still resolves inside the home.
    std::string confined(std::string text) const {
        for (const std::string_view escaped : {"\\/", "\\u002f", "\\u002F"})
            for (auto at = text.find(escaped); at != std::string::npos; at = text.find(escaped, at))
                text.replace(at, escaped.size(), "_");
        for (auto at = text.find(".."); at != std::string::npos; at = text.find("..", at)) text[at + 1] = '_';
        for (auto at = text.find("\"/"); at != std::string::npos; at = text.find("\"/", at + 1)) {
            auto end = at + 1 + home_.size();
            bool in_home = text.compare(at + 1, home_.size(), home_) == 0 &&
                           (end == text.size() || text[end] == '/' || text[end] == '"');
            if (!in_home) text[at + 1] = '_';
        }
        return text;
    }

    std::string encoded(std::string_view text) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '/') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    }

    Headers headers() {
        Headers headers;
        for (const char* name : {"x-project", "x-assignment", "x-student", "x-filename", "x-directory"}) {
            if (!chance(70)) continue;
            auto pick = below(10);
            if (pick < 7) {
                headers[name] = encoded(text());
            } else if (pick < 9) {
                headers[name] = hostile_[below(hostile_.size())];  // raw, as no page encodes it
            } else {
                headers[name] = encoded(suffix_bases_[below(suffix_bases_.size())]) + (chance(50) ? "%00" : "%FF%FE");
            }
        }
        return headers;
    }

    std::string bytes() {
        std::string out;
        for (auto n = below(chance(10) ? 70000 : 600); n > 0; --n) out += static_cast<char>(below(256));
        return out;
    }

    CommandRequest request(const CommandSpec& spec) {
        names_targets_ = !writes_where_told.contains(spec.name);
        if (spec.name == "save_document" && chance(25)) {
            json args = {{"path", nul_cut_[below(nul_cut_.size())]}, {"contents", "{}"}};
            return testing::json_body_request(std::string(spec.name), args.dump());
        }
        // A call of a project with links for folders, naming them either way.
        const bool at_links = chance(30);
        const std::string project = chance(50) ? course_ : linked_;
        auto linked_path = [&] {
            if (names_targets_ && chance(40)) return targets_[below(targets_.size())];
            return linked_paths_[below(linked_paths_.size())];
        };
        if (spec.body == CommandBody::Raw && chance(75)) {
            Headers sent = headers();
            if (at_links) {
                sent["x-project"] = encoded(project);
                sent["x-assignment"] = encoded(linked_path());
            }
            // A real project with an assignment whose name ends in a NUL or another control character.
            if (chance(10)) {
                sent["x-project"] = encoded(course_);
                sent["x-assignment"] = encoded(course_ + "/Assignments/A3 - Essay") + (chance(50) ? "%00" : "%01");
            }
            return testing::raw_request(std::string(spec.name), bytes(), sent);
        }
        if (chance(15)) {
            if (auto seed = deep_seed(spec)) return testing::json_body_request(std::string(spec.name), *seed);
        }
        json args = json::object();
        for (const auto& arg : spec.args)
            if (!chance(5)) args[std::string(arg.key)] = argument(arg.kind);
        if (at_links) {
            for (const char* key : {"project", "path", "assignment", "source"})
                if (args.contains(key)) args[key] = std::string(key) == "project" ? project : linked_path();
            if (args.contains("updates") && args["updates"].is_array())
                for (auto& update : args["updates"])
                    if (update.is_object()) update["assignment"] = linked_path();
        }
        if (chance(5)) args[text()] = value();
        std::string body = args.dump();
        auto shape = below(100);
        if (shape < 5) body.clear();
        else if (shape < 15) body = confined(damaged(std::move(body)));
        return testing::json_body_request(std::string(spec.name), body);
    }

    // Answers for whatever boxes the call opens, picked from the home.
    void script(testing::FakeDialogs& dialogs) {
        names_targets_ = false;  // a picked place is the user's own choice
        auto entry = [&] {
            if (chance(10)) return platform::PickedEntry{"https://example.invalid/file.pdf", false};
            return platform::PickedEntry{chance(85) ? path() : text(), true};
        };
        dialogs.confirm_answers = {chance(50), chance(50)};
        dialogs.choice_answers = {chance(20) ? std::optional<std::size_t>{} : std::optional<std::size_t>{below(4)}};
        std::vector<platform::PickedEntry> picked;
        for (auto n = below(4); n > 0; --n) picked.push_back(entry());
        dialogs.open_answers = {picked};
        dialogs.save_answers = {chance(20) ? std::nullopt : std::optional{entry()}};
        dialogs.folder_answers = {chance(20) ? std::nullopt : std::optional{entry()}};
    }

private:
    std::mt19937_64 random_;
    std::string home_;
    std::string course_;
    std::string shared_;
    std::string linked_;
    bool names_targets_ = false;
    std::vector<std::string> paths_;
    std::vector<std::string> linked_paths_;
    std::vector<std::string> targets_;
    std::vector<std::string> nul_cut_;
    std::vector<std::string> suffix_bases_;
    std::vector<std::string> hostile_;
    std::vector<std::string> seeds_;
};

// Reports every event of the watched folders: nothing outside may be opened,
// listed, created, changed or removed; nothing shared may be changed.
class OutsideWatch {
public:
    OutsideWatch(const fs::path& outside, const fs::path& shared, const fs::path& root)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const auto& entry : fs::recursive_directory_iterator(outside))
            if (entry.is_directory() && !entry.is_symlink()) add(entry.path(), IN_ALL_EVENTS);
        add(outside, IN_ALL_EVENTS);
        for (const auto& entry : fs::recursive_directory_iterator(shared))
            if (entry.is_directory() && !entry.is_symlink()) add(entry.path(), change_events);
        add(shared, change_events);
        // Beside the home: only new, removed or moved entries count here.
        root_watch_ = add(root, IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB);
    }
    ~OutsideWatch() { ::close(fd_); }
    bool ready() const { return fd_ >= 0; }

    // The events since the last look, in words; reads only when `reads` is false.
    std::vector<std::string> take(bool reads = true) {
        std::vector<std::string> seen;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            ssize_t count = ::read(fd_, buffer, sizeof buffer);
            if (count <= 0) break;
            for (char* at = buffer; at < buffer + count;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                std::string name = event->len ? event->name : "";
                at += sizeof(inotify_event) + event->len;
                if (event->wd == root_watch_ && name == "home") continue;  // the home itself, rebuilt
                if (event->mask & IN_IGNORED) continue;
                if (!reads && !(event->mask & ~read_only_events)) continue;
                seen.push_back(folders_[event->wd] + "/" + name + ": " + mask_words(event->mask));
            }
        }
        return seen;
    }

private:
    static constexpr std::uint32_t read_only_events = IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE | IN_ISDIR;
    static constexpr std::uint32_t change_events = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                                   IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

    int add(const fs::path& folder, std::uint32_t mask) {
        int watch = inotify_add_watch(fd_, folder.c_str(), mask);
        folders_[watch] = folder.string();
        return watch;
    }

    static std::string mask_words(std::uint32_t mask) {
        std::string words;
        const std::pair<std::uint32_t, const char*> names[] = {
            {IN_ACCESS, "read"},        {IN_MODIFY, "written"},      {IN_ATTRIB, "attributes changed"},
            {IN_CLOSE_WRITE, "closed after writing"}, {IN_CLOSE_NOWRITE, "closed"}, {IN_OPEN, "opened"},
            {IN_MOVED_FROM, "moved away"}, {IN_MOVED_TO, "moved in"}, {IN_CREATE, "created"},
            {IN_DELETE, "deleted"},     {IN_DELETE_SELF, "itself deleted"}, {IN_MOVE_SELF, "itself moved"}};
        for (const auto& [bit, word] : names)
            if (mask & bit) words += words.empty() ? word : std::string(", ") + word;
        return words;
    }

    int fd_;
    int root_watch_ = -1;
    std::map<int, std::string> folders_;
};

// Listings follow links inside a project by design (a linked folder of
// shared rubrics is listed, a linked file is told by its contents), so these
// may read what a link points at; no command may change anything there.
const std::set<std::string_view> listing_commands = {"scan_project_folder", "scan_starter_source",
                                                     "pick_starter_source", "count_loose_files", "tidy_plan",
                                                     "tidy_project"};

// Why an answer is not one the page can take, or nothing.
std::optional<std::string> answer_fault(const CommandOutcome& outcome) {
    if (!outcome.ok()) {
        if (outcome.error().empty()) return "an empty sentence";
        if (!is_valid_utf8(outcome.error())) return "a sentence that is not UTF-8: " + shown(outcome.error());
        return std::nullopt;
    }
    if (const auto* value = std::get_if<OrderedJson>(&outcome.value())) {
        try {
            (void)value->dump();  // strict: throws on a string that is not UTF-8
        } catch (const OrderedJson::exception& error) {
            return std::string("an answer that is not UTF-8: ") + error.what();
        }
    }
    return std::nullopt;
}

struct Options {
    int calls = 6000;
    std::uint64_t seed = 0;
};

// A seed of its own for each run, unless one is given to repeat a run.
Options read_options(int argc, char** argv) {
    Options options;
    options.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
    if (const char* given = std::getenv("SCOREHARBOUR_FUZZ_SEED"); given && *given)
        options.seed = std::strtoull(given, nullptr, 10);
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name == "--calls") options.calls = std::atoi(argv[i + 1]);
        if (name == "--seed") options.seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return options;
}

int run(const Options& options) {
    // First, so that a crash or a hang can be repeated from the seed.
    std::printf("command_fuzz: seed %llu (repeat with --seed %llu or SCOREHARBOUR_FUZZ_SEED=%llu)\n",
                static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    report_crashes();
    watch_for_hangs();
    Layout layout;
    layout.build_outside();
    layout.build_shared();
    layout.build_home();
    ::setenv("HOME", layout.home.c_str(), 1);
    if (::chdir(layout.working.c_str()) != 0) return 2;

    OutsideWatch watch(layout.outside, layout.shared, layout.root.path());
    if (!watch.ready()) {
        std::fprintf(stderr, "command_fuzz: cannot watch the folder outside the home\n");
        return 2;
    }
    (void)watch.take();  // its own look at the folders
    Generator generate(options.seed, layout);
    const auto& table = command_table();
    const auto began = Clock::now();

    std::map<std::string, int> calls;
    std::set<std::string> exceptions;
    // Each kind of fault once per command, with the first call that showed it.
    std::map<std::string, std::pair<int, std::string>> faults;
    auto host = std::make_unique<testing::FakeHost>();
    for (int n = 0; n < options.calls; ++n) {
        if (n % calls_per_home == 0 && n > 0) {
            layout.build_home();
            // The old working folder went with the old home; relative paths must not resolve elsewhere.
            if (::chdir(layout.working.c_str()) != 0) return 2;
            (void)watch.take();  // the rebuild's own events are inside the home
        }
        host->folders.documents_folder = layout.home / "Documents";
        host->folders.app_data_folder = layout.home / ".local/share";
        const CommandSpec& spec = table[generate.below(table.size())];
        CommandRequest request = generate.request(spec);
        generate.script(host->dialogs);
        std::string description = describe(request);
        std::snprintf(current_call, sizeof current_call, "%s", description.c_str());

        call_started_ns = now_ns();
        auto started = Clock::now();
        CommandOutcome outcome = run_command(spec, host->context, request);
        auto took = Clock::now() - started;
        call_started_ns = 0;
        host->main_thread.drain();
        ++calls[std::string(spec.name)];

        auto fault_of = [&](const std::string& what) {
            auto& seen = faults[std::string(spec.name) + ": " + what];
            if (seen.first++ == 0) seen.second = description;
        };
        if (auto fault = answer_fault(outcome)) fault_of(*fault);
        if (took > longest_call) fault_of("a call longer than " + std::to_string(longest_call.count()) + " s");
        for (const auto& event : watch.take(!listing_commands.contains(spec.name)))
            fault_of("outside the home and its projects: " + event);
        if (!outcome.ok() && outcome.error().starts_with("The command " + std::string(spec.name) + " failed"))
            exceptions.insert(outcome.error());
        // The fakes record every box and event; a fresh host keeps memory flat.
        if (n % 50 == 49) host = std::make_unique<testing::FakeHost>();
    }

    int total = 0;
    for (const auto& [name, count] : calls) total += count;
    double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("command_fuzz: %d calls of %zu commands in %.0f s, seed %llu\n", total, calls.size(), seconds,
                static_cast<unsigned long long>(options.seed));
    for (const auto& text : exceptions) std::printf("  answered from an exception: %s\n", text.c_str());
    for (const auto& [what, seen] : faults)
        std::printf("FAULT (%d calls) %s\n  first in %s\n", seen.first, what.c_str(), seen.second.c_str());
    return faults.empty() ? 0 : 1;
}

}  // namespace
}  // namespace scoreharbour::fuzz

int main(int argc, char** argv) { return scoreharbour::fuzz::run(scoreharbour::fuzz::read_options(argc, argv)); }
