// Times the project scan against a plain recursive listing of the same tree
// (every entry listed and every file's time read), in one run.
//
//   bench_scan_project [folder] [runs]
//
// Without a folder it builds a large project in a temporary folder first:
// 300 assignments with sessions and exports, about 2,000 files in all.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/project_scan.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Parent folders are made first because an output stream does not create them. The stream is a
// temporary, so the file is flushed and closed by the end of the statement, before a caller starts
// reading the tree.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Builds one session as indented JSON. Scores follow the student's index and stay within 70 to 99,
// so with 30 students each gets a different one: index 0 has id s1000 and score 70, index 29 has
// s1029 and 99.
std::string session_document(int version, int students) {
    nlohmann::json list = nlohmann::json::array();
    nlohmann::json grades = nlohmann::json::object();
    for (int i = 0; i < students; ++i) {
        std::string id = "s" + std::to_string(1000 + i);
        list.push_back({{"id", id}, {"name", "Student " + std::to_string(i)}, {"email", id + "@example.edu"}});
        grades[id] = {{"totalScore", 70 + i % 30}, {"feedback", std::string(200, 'f')}};
    }
    // The doubled braces matter: {{"students", list}} becomes an object with one key, while a
    // single pair of braces would make a two-element array.
    nlohmann::json session = {{"sessionVersion", version},
                              {"classList", {{"students", list}}},
                              {"finalGrades", grades},
                              {"rubric", {{"criteria", nlohmann::json::array()}}}};
    return nlohmann::json{{"format", "scoreharbour-session"}, {"formatVersion", 1}, {"session", session}}.dump(2);
}

// Returns the number of files written, folders not counted: 1 + 300 * 6 + 120 * 2 + 20 * 3 = 2101.
// The count is kept by hand, so a write added here needs its increment too.
std::size_t build_project(const fs::path& root) {
    std::size_t files = 0;
    write(root / "scoreharbour-project.json", R"({"app":"ScoreHarbour","version":1,"name":"Bench"})");
    ++files;
    for (const char* folder : {"Rubrics", "Class Lists", "Gradebooks", "Exports"}) fs::create_directories(root / folder);
    const char letters[] = "ABCDEFGHIJ";
    for (int i = 0; i < 300; ++i) {
        // The letter changes fastest and the number rises after every ten: 0 gives A1, 9 gives J1,
        // 10 gives A2 and 299 gives J30, so no code repeats.
        std::string code = std::string(1, letters[i % 10]) + std::to_string(i / 10 + 1);
        fs::path folder = root / "Assignments" / (code + " - Assignment " + std::to_string(i));
        write(folder / "assignment.json", nlohmann::json{{"letter", code.substr(0, 1)},
                                                         {"number", i / 10 + 1},
                                                         {"name", "Assignment " + std::to_string(i)},
                                                         {"assignmentTitle", code + " - Assignment"},
                                                         {"assignmentDescription", "<p>" + std::string(400, 'd') + "</p>"}}
                                              .dump(2));
        for (int v = 1; v <= 4; ++v)
            write(folder / "Sessions" / (code + " - v00" + std::to_string(v) + ".scoreharbour"), session_document(v, 30));
        write(folder / "Exports" / (code + " report.html"), "<html>" + std::string(2000, 'r') + "</html>");
        // One assignment.json, four sessions and one export.
        files += 6;
    }
    for (int i = 0; i < 120; ++i) {
        write(root / "Rubrics" / ("Rubric " + std::to_string(i) + ".json"), R"({"criteria":[]})");
        write(root / "Exports" / ("Export " + std::to_string(i) + ".csv"), "a,b\n");
        files += 2;
    }
    for (int i = 0; i < 20; ++i) {
        write(root / "Class Lists" / ("Section " + std::to_string(i) + ".xlsx"), "");
        write(root / "Gradebooks" / ("Book " + std::to_string(i) + ".json"), R"({"projects":[],"students":[],"grades":{}})");
        write(root / ("notes " + std::to_string(i) + ".json"), R"({"x":1})");
        files += 3;
    }
    return files;
}

// What any walker of the tree must do at least: list every folder and read every file's time.
std::size_t plain_listing(const fs::path& root) {
    // The error-code overloads keep a failed step from throwing. A failed increment turns the
    // iterator into the end iterator, so the walk stops and the count so far is returned.
    std::size_t count = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (error) break;
        if (it->is_regular_file(error)) {
            (void)it->last_write_time(error);
            ++count;
        }
    }
    return count;
}

// Times each call separately and takes the middle of the sorted times, so a few slow runs barely
// move the result. With 15 runs that is index 7; an even count takes the upper of the two middle
// values. There must be at least one run, or the index would read an empty vector.
template <class Work>
double median_ms(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, which keeps median_ms within its
    // precondition.
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    fs::path root;
    // Also decides the clean-up at the end: a folder named by the user must never be deleted.
    bool built = argc < 2;
    if (built) {
        // The process id keeps benchmarks running at the same time out of each other's trees.
        root = fs::temp_directory_path() / ("scoreharbour-bench-" + std::to_string(::getpid()));
        std::size_t files = build_project(root);
        std::printf("built %s with %zu files\n", root.c_str(), files);
    } else {
        root = argv[1];
    }

    std::size_t listed = plain_listing(root);  // warm the caches for both
    // This untimed scan must succeed before the timing starts, since the timed lambda dereferences
    // its own result without checking it.
    auto scan = scoreharbour::scan_project(root);
    if (!scan.ok()) {
        std::fprintf(stderr, "%s\n", scan.error().c_str());
        return 1;
    }
    std::size_t answer_bytes = scoreharbour::project_scan_json(*scan).dump().size();

    double listing = median_ms(runs, [&] { plain_listing(root); });
    // Each run scans afresh and builds the JSON value; turning that value into text is not timed.
    double scanning = median_ms(runs, [&] { (void)scoreharbour::project_scan_json(*scoreharbour::scan_project(root)); });
    std::printf("files listed: %zu, assignments: %zu, answer: %zu bytes\n", listed, scan->assignments.size(), answer_bytes);
    // The ratio is scan time over listing time: 25 ms against 10 ms prints 2.5x.
    std::printf("plain listing: %.2f ms   scan_project_folder: %.2f ms   ratio: %.1fx   (median of %d)\n", listing,
                scanning, scanning / listing, runs);

    if (built) fs::remove_all(root);
    return 0;
}
