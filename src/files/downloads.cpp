#include "files/downloads.h"

#include "dialogs/file_choice.h"
#include "files/raw_body.h"
#include "storage/file_utils.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

constexpr std::string_view default_download_name = "export";

std::string ascii_upper(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

std::vector<platform::FileFilter> download_filters(std::string_view file_name) {
    std::vector<platform::FileFilter> filters;
    // "name." has an empty extension, which no filter can match.
    auto extension = std::filesystem::path(std::string(file_name)).filename().extension().string();
    if (extension.size() > 1) {
        auto bare = extension.substr(1);
        filters.push_back({ascii_upper(bare) + " file", {bare}});
    }
    filters.push_back({"All files", {"*"}});
    return filters;
}

Status write_download(const std::filesystem::path& path, const Bytes& bytes) {
    auto refuse = [&](std::string_view cause) {
        return fail("Could not save " + path_text(path) + ": " + std::string(cause));
    };
    // The answer names the file, so it must be text the page can hold.
    if (!is_valid_utf8(path.native())) return refuse(path_not_utf8_cause);
    // Saved over an older file as every other save is, so that a crash or a
    // full disk part way leaves the older file whole; the folder was chosen
    // in the dialog and is never made.
    return write_atomically(path, bytes_text(bytes), MissingFolders::Refuse);
}

namespace {

CommandOutcome save_download_command(HostContext& context, const Arguments& args) {
    if (!args.is_raw()) return fail(std::string(expected_file_contents_message));
    auto file_name = header_text(args.headers(), "x-filename").value_or(std::string(default_download_name));
    platform::SaveFileRequest request;
    request.title = "Save As";
    request.file_name = file_name;
    request.filters = download_filters(file_name);
    request.confirm_overwrite = true;
    if (auto directory = header_text(args.headers(), "x-directory", BlankHeader::Kept)) {
        std::error_code error;
        if (std::filesystem::is_directory(*directory, error)) request.start_folder = std::filesystem::path(*directory);
    }
    auto picked = context.dialogs.save_file(request);
    if (!picked) return answer_null();
    auto path = local_path_of(*picked);
    if (!path) return path.failure();
    if (auto written = write_download(*path, args.body()); !written) return written.failure();
    return answer(path_text(*path));
}

}  // namespace

void add_download_commands(CommandTable& table) {
    table.push_back({"save_download", declare::Async, declare::RawBody, {}, save_download_command});
}

}  // namespace scoreharbour
