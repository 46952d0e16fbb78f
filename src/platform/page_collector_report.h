#pragma once

// The page collector, the web process's part that gives the page's memory
// back between the grader's presses, can be missing beside the program, fail
// to load, or run without an engine part it calls. The page works on either
// way and only its memory grows, so the program says so, once, on standard
// error, naming what is missing.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scoreharbour::platform {

// Where the web process loads the collector from: `folder` beside `program`.
std::filesystem::path page_collector_module(const std::filesystem::path& program, std::string_view folder,
                                            std::string_view file);

class PageCollectorReport {
public:
    using Sink = std::function<void(std::string_view line)>;
    // Standard error unless told otherwise.
    PageCollectorReport();
    explicit PageCollectorReport(Sink sink);

    // The program's own path, beside which the collector lies, cannot be read.
    void program_unknown(std::string_view why);
    // Reports the module when it is not there; true when it is.
    bool check_module(const std::filesystem::path& module);
    // The web process left a collection unanswered: the module did not load.
    void not_answering(const std::filesystem::path& module, std::string_view why);
    // The collector answered, going without these engine parts (named as it looks them up).
    void engine_parts_missing(const std::vector<std::string>& parts);

    // The one line said, empty while none was.
    const std::string& said() const { return said_; }

private:
    void say(std::string line);

    Sink sink_;
    std::string said_;
};

}  // namespace scoreharbour::platform
