#pragma once

// A mount over a folder of the test, taken away when the test ends. The
// tests run as root, so file modes cannot make a write fail; mounts can: a
// read-only bind mount, or a small file system of its own (a full disk, and
// another file system to move across).

#include <sys/mount.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace scoreharbour::testing {

class TestMount {
public:
    static std::unique_ptr<TestMount> read_only(const std::filesystem::path& folder) {
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return nullptr;
        auto made = std::unique_ptr<TestMount>(new TestMount(folder));
        if (::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) return nullptr;
        return made;
    }
    static std::unique_ptr<TestMount> small(const std::filesystem::path& folder, std::size_t bytes) {
        auto options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return nullptr;
        return std::unique_ptr<TestMount>(new TestMount(folder));
    }
    ~TestMount() { ::umount2(folder_.c_str(), MNT_DETACH); }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

private:
    explicit TestMount(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path folder_;
};

}  // namespace scoreharbour::testing
