#pragma once

#include <string>

#include "platform/desktop.h"

namespace scoreharbour::gtk {

// Opens links, files and folders with the system's default handler (GIO).
class GtkOpener final : public platform::Opener {
public:
    Status open_uri(const std::string& uri) override;
    Status open_path(const std::filesystem::path& path) override;
};

// The CLIPBOARD selection's picture, read through GTK.
class GtkSystemClipboard final : public platform::Clipboard {
public:
    std::vector<std::uint8_t> image_png() override;
};

class GtkUserFolders final : public platform::UserFolders {
public:
    explicit GtkUserFolders(std::string identifier) : identifier_(std::move(identifier)) {}
    Result<std::filesystem::path> documents() const override;
    std::filesystem::path app_data() const override;

private:
    std::string identifier_;
};

}  // namespace scoreharbour::gtk
