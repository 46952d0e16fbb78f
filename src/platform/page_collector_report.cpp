/*
 * Works out where the page collector's module lies and puts what keeps it from working into one
 * line for a sink, standard error by default. Each reporting method builds its whole message and
 * hands it to a common last step, which passes on the first and drops the rest. The order of calls
 * therefore decides what is seen: a module found missing at start hides the unanswered message
 * that follows from it.
 */
#include "platform/page_collector_report.h"

#include <cstdio>
#include <system_error>
#include <utility>

namespace scoreharbour::platform {

namespace {

constexpr std::string_view kNoCollection =
    "; the page's memory is not given back between presses and grows while grading";

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

}  // namespace

// With program /opt/app/bin/host, folder "web" and file "x.so" this gives /opt/app/bin/web/x.so.
// An absolute folder would replace the program's own.
std::filesystem::path page_collector_module(const std::filesystem::path& program, std::string_view folder,
                                            std::string_view file) {
    return program.parent_path() / folder / file;
}

PageCollectorReport::PageCollectorReport()
    : sink_([](std::string_view line) {
          // A string_view need not end in a null character, so its length is passed as the
          // precision.
          std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
          std::fflush(stderr);
      }) {}

PageCollectorReport::PageCollectorReport(Sink sink) : sink_(std::move(sink)) {}

void PageCollectorReport::program_unknown(std::string_view why) {
    say("ScoreHarbour: the program's own path cannot be read (" + std::string(why) +
        "), so the page collector beside it is not loaded" + std::string(kNoCollection));
}

bool PageCollectorReport::check_module(const std::filesystem::path& module) {
    std::error_code error;
    // With the error code given, a path that cannot be examined counts as missing instead of
    // throwing.
    if (std::filesystem::is_regular_file(module, error)) return true;
    say("ScoreHarbour: the page collector is missing: no file " + module.string() + std::string(kNoCollection));
    return false;
}

void PageCollectorReport::not_answering(const std::filesystem::path& module, std::string_view why) {
    say("ScoreHarbour: the web process did not load the page collector " + module.string() + " (" +
        std::string(why) + ")" + std::string(kNoCollection));
}

void PageCollectorReport::engine_parts_missing(const std::vector<std::string>& parts) {
    if (parts.empty()) return;
    say("ScoreHarbour: the page collector runs without " + joined(parts) +
        ", not found in the web engine; the page's memory is given back only in part and grows while grading");
}

void PageCollectorReport::say(std::string line) {
    // The first fault is the one to mend; what follows from it adds nothing.
    if (!said_.empty()) return;
    // Stored before the sink runs, so the view it gets stays valid as long as this report does.
    said_ = std::move(line);
    sink_(said_);
}

}  // namespace scoreharbour::platform
