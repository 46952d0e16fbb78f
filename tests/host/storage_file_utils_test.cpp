/*
 * Exercises the file helpers on the real file system and checks the result, the exact error words
 * and what is left on disk. write_atomically stores the text in a temporary file beside the
 * target, named with a leading dot and ".tmp", and then renames it over the target, so a failed
 * write leaves the old content whole. Failures are produced for real, with folders where files
 * belong, links, pipes, unusable paths and special mounts. The two tests that need a mount skip
 * themselves where mounting is not allowed. Two writers and a reader on separate threads check
 * that no half-written text can be seen.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "storage/file_utils.h"
#include "test_folder.h"
#include "test_mount.h"
#include "wait_limit.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using testing::contents_of;
using testing::kWaitLimit;
using testing::TestFolder;
using testing::TestMount;

TEST(WriteAtomically, CreatesTheFolderChainAndStoresTheBytesExactly) {
    TestFolder folder;
    auto target = folder / "a/b/c/settings.json";
    // A byte order mark, both kinds of line ending, a tab and a non-ASCII character: any
    // conversion of the text on the way would change one of them.
    const std::string text = "\xEF\xBB\xBFline one\r\nline two\n\ttab ✓";
    ASSERT_TRUE(write_atomically(target, text).ok());
    EXPECT_EQ(contents_of(target), text);
    EXPECT_FALSE(fs::exists(folder / "a/b/c/.settings.json.tmp"));

    // Empty text over an existing file leaves an empty file; it does not delete the file.
    ASSERT_TRUE(write_atomically(target, "").ok());
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST(WriteAtomically, ReplacesAStaleTemporaryFileAndNeverWritesThroughALink) {
    TestFolder folder;
    auto target = folder / "workspace.json";
    folder.write(".workspace.json.tmp", "left over from a failed write");
    ASSERT_TRUE(write_atomically(target, "1").ok());
    EXPECT_EQ(contents_of(target), "1");
    EXPECT_FALSE(fs::exists(folder / ".workspace.json.tmp"));

    // A link planted under the temporary name is removed, not followed.
    auto elsewhere = folder.write("elsewhere.txt", "keep me");
    // Were the link followed, "2" would land in elsewhere.txt and the check on its content below
    // would fail.
    fs::create_symlink(elsewhere, folder / ".workspace.json.tmp");
    ASSERT_TRUE(write_atomically(target, "2").ok());
    EXPECT_EQ(contents_of(target), "2");
    EXPECT_EQ(contents_of(elsewhere), "keep me");

    // A link as the target is replaced by the file; what it pointed at stays.
    fs::remove(target);
    // The rename replaces the link itself, so the new content is stored at the target's own place.
    fs::create_symlink(elsewhere, target);
    ASSERT_TRUE(write_atomically(target, "3").ok());
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(contents_of(elsewhere), "keep me");
}

TEST(WriteAtomically, RefusesPathsWithoutAParentOrAFileName) {
    TestFolder folder;
    // In order: no parent folder, nothing at all, only the root, a last part of "..", a slash at
    // the end, a byte that is not UTF-8, and a NUL. The last string needs its length of 8 spelled
    // out, or it would be cut at the NUL before the test begins.
    for (std::string path : {std::string("settings.json"), std::string(""), std::string("/"),
                             (folder / "x/..").string(), (folder / "dir/").string(), (folder / "bad\xff.json").string(),
                             // the system would write ".a" beside it, cut at the NUL
                             (folder / std::string("a\0b.json", 8)).string()}) {
        auto written = write_atomically(path, "x");
        ASSERT_FALSE(written.ok()) << path;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with these words.
        EXPECT_EQ(written.error().rfind("Invalid path ", 0), 0u) << written.error();
    }
    // The path is checked before any folder is made, so a refused path leaves nothing behind.
    EXPECT_FALSE(fs::exists(folder / "x"));
    EXPECT_FALSE(fs::exists(folder / "dir"));
    EXPECT_FALSE(fs::exists(folder / ".a"));
    // write_new_file refuses a NUL as well. Passed on to the system, this path would have ended at
    // the NUL and created a file named "a".
    EXPECT_EQ(write_new_file(folder / std::string("a\0b", 3), "x").error(),
              path_holds_nul_cause);
    EXPECT_FALSE(fs::exists(folder / "a"));
}

TEST(WriteAtomically, AParentThatCannotBeMadeFailsAtTheFolder) {
    TestFolder folder;
    folder.write("plain-file", "x");
    auto written = write_atomically(folder / "plain-file/inner/target.json", "x");
    ASSERT_FALSE(written.ok());
    // The message names the folder that could not be made, not the target file.
    EXPECT_EQ(written.error(), "Could not create " + (folder / "plain-file/inner").string() + ": Not a directory");
}

TEST(WriteAtomically, ATargetThatCannotBeReplacedIsTriedFiveTimesAndLeftAsItWas) {
    TestFolder folder;
    auto target = folder / "taken";
    // A file cannot be renamed over a directory, so every attempt fails the same way.
    fs::create_directories(target / "inside");
    auto started = std::chrono::steady_clock::now();
    auto written = write_atomically(target, "new");
    auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "Could not save " + target.string() + ": Is a directory");
    // Five attempts have four pauses between them, 4 * 100 = 400 ms; the bound leaves 10 ms for
    // timer rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(390));  // four pauses of 100 ms
    EXPECT_LT(waited, kWaitLimit);                      // and then it gives up
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // Giving up also removes the temporary file.
    EXPECT_FALSE(fs::exists(folder / ".taken.tmp"));
}

TEST(WriteAtomically, AReadOnlyFolderFailsAtTheTemporaryFile) {
    TestFolder folder;
    auto locked = folder / "locked";
    fs::create_directories(locked);
    // Has to be written before the mount, after which the folder takes no more files.
    std::ofstream(locked / "settings.json") << "old";
    // A read-only mount also stops a test run as root, whom permission bits would not hold back.
    auto mount = TestMount::read_only(locked);
    if (!mount) GTEST_SKIP() << "mounting is not allowed here";
    auto written = write_atomically(locked / "settings.json", "new");
    ASSERT_FALSE(written.ok());
    // The temporary file lies in the same folder and cannot be created, so the error is "Could not
    // write" and not the "Could not save" of a failed rename.
    EXPECT_EQ(written.error(), "Could not write " + (locked / "settings.json").string() + ": Read-only file system");
    EXPECT_EQ(contents_of(locked / "settings.json"), "old");
}

TEST(WriteAtomically, AFullDiskFailsWhileWritingAndKeepsTheOldTarget) {
    TestFolder folder;
    auto small = folder / "small";
    fs::create_directories(small);
    auto mount = TestMount::small(small, 64 * 1024);
    if (!mount) GTEST_SKIP() << "mounting is not allowed here";
    ASSERT_TRUE(write_atomically(small / "doc.json", "old").ok());
    // 1 MiB into a mount of 64 KiB: the space runs out while the temporary file is being filled,
    // before the target is touched.
    auto written = write_atomically(small / "doc.json", std::string(1024 * 1024, 'x'));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "Could not write " + (small / "doc.json").string() + ": No space left on device");
    EXPECT_EQ(contents_of(small / "doc.json"), "old");
    // The next write of the target clears what the failed one left.
    ASSERT_TRUE(write_atomically(small / "doc.json", "next").ok());
    EXPECT_FALSE(fs::exists(small / ".doc.json.tmp"));
}

TEST(WriteAtomically, TwoWritersOfOneTargetTakeTurnsAndTheLaterWinsWhole) {
    TestFolder folder;
    auto target = folder / "workspace.json";
    constexpr int rounds = 150;
    // Every text is unique by letter and length: writer 0 in round 5 gives 40005 times 'a', writer
    // 1 in round 0 gives 41000 times 'b'. A mixture of two texts, or one cut short, matches none
    // of them.
    auto text_of = [](int writer, int round) {
        return std::string(40000 + writer * 1000 + round, static_cast<char>('a' + writer));
    };
    // Filled before the threads start and only read afterwards, so the reader needs no lock for
    // it.
    std::set<std::string> written_texts;
    for (int writer = 0; writer < 2; ++writer)
        for (int round = 0; round < rounds; ++round) written_texts.insert(text_of(writer, round));

    std::atomic<int> failures{0};
    std::atomic<bool> writing{true};
    std::atomic<int> torn_reads{0};
    std::thread reader([&] {
        while (writing) {
            auto seen = contents_of(target);
            // An empty result is not counted, because the reader may look before the first write
            // has created the file.
            if (!seen.empty() && !written_texts.contains(seen)) ++torn_reads;
        }
    });
    // Both writers use the same temporary name, .workspace.json.tmp. If they did not take turns,
    // one could truncate or rename the file the other is still filling.
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 2; ++writer)
        writers.emplace_back([&, writer] {
            for (int round = 0; round < rounds; ++round)
                if (!write_atomically(target, text_of(writer, round)).ok()) ++failures;
        });
    // The writers are joined first and the flag is cleared after that, so the reader watches until
    // the last write. Joining the reader before clearing the flag would wait forever.
    for (auto& thread : writers) thread.join();
    writing = false;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn_reads, 0);
    auto last = contents_of(target);
    // Which writer finishes last is left open, but its last text is the one of round 149.
    EXPECT_TRUE(last == text_of(0, rounds - 1) || last == text_of(1, rounds - 1));
    EXPECT_FALSE(fs::exists(folder / ".workspace.json.tmp"));
}

TEST(WriteAtomicallyIfFree, NeverReplacesAnEntryOfThatName) {
    TestFolder folder;
    auto target = folder / "v002.scoreharbour";
    auto first = write_atomically_if_free(target, "first");
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(*first, Placement::Written);
    auto second = write_atomically_if_free(target, "second");
    ASSERT_TRUE(second.ok());
    // A taken name is a successful result with its own value, not a failure, so a caller has to
    // look at the value and not only at ok().
    EXPECT_EQ(*second, Placement::NameTaken);
    EXPECT_EQ(contents_of(target), "first");
    // A check that follows links would call this name free, since the target does not exist. The
    // link itself already takes the name.
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    EXPECT_EQ(*write_atomically_if_free(folder / "dangling", "x"), Placement::NameTaken);
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

TEST(ReadTextIfPresent, TellsAMissingFileFromOneThatCannotBeRead) {
    TestFolder folder;
    auto missing = read_text_if_present(folder / "missing.json");
    // A missing file is a success that holds no text; an error is kept for files that are there
    // but cannot be read.
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());

    auto good = folder.write("good.json", "{\"a\": \"é\"}");
    EXPECT_EQ(read_text_if_present(good)->value(), "{\"a\": \"é\"}");

    fs::create_directories(folder / "a folder");
    // Opening a pipe for reading normally waits until someone writes to it, so a reader that did
    // not guard against that would hang here.
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        std::string cause;
    };
    // In "good.json/inner" a file stands where a folder should be. That is reported as an error
    // and not taken for a missing file.
    for (const auto& item : {Case{folder / "a folder", "Is a directory"},
                             Case{folder.write("latin1.json", "caf\xe9"), "the text is not valid UTF-8"},
                             Case{folder / "pipe.json", "not a regular file"},
                             Case{folder / "good.json/inner", "Not a directory"},
                             Case{folder / "bad\xff.json", "the path is not valid UTF-8"}}) {
        auto read = read_text_if_present(item.path);
        ASSERT_FALSE(read.ok()) << item.path;
        EXPECT_EQ(read.error(), "Could not read " + path_text(item.path) + ": " + item.cause);
    }
}

// Callers decide on the system's error, never on its words: a failure keeps
// it through every wrapping, and a fault of our own carries none.
TEST(FileFailures, CarryTheSystemErrorBesideTheirWords) {
    TestFolder folder;
    auto file = folder.write("a.json", "{}");
    auto other = folder.write("b.json", "{}");
    fs::create_directories(folder / "a folder");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* what;
        Failure failure;
        // Empty when the failure comes from a check of our own and carries no system error, as
        // with the pipe.
        std::optional<std::errc> error;
        std::string words;
    };
    // Turns an unexpected success into a failure with the word "succeeded", so it shows up below
    // as a mismatch of the message.
    auto failure_of = [](const auto& result) { return result.ok() ? fail("succeeded") : result.failure(); };
    // The last case goes through write_atomically, which puts the folder's name in front of the
    // message; the system error must still be there. Its parent is the file itself, hence "File
    // exists", while making a folder below that file gives "Not a directory".
    const Case cases[] = {
        {"missing", failure_of(read_regular_file(folder / "missing")), std::errc::no_such_file_or_directory,
         "No such file or directory"},
        {"folder", failure_of(read_regular_file(folder / "a folder")), std::errc::is_a_directory, "Is a directory"},
        {"pipe", failure_of(read_regular_file(folder / "pipe")), std::nullopt, "not a regular file"},
        {"rename onto a name taken", failure_of(rename_without_replacing(file, other)), std::errc::file_exists,
         "File exists"},
        {"copy onto a name taken", failure_of(copy_to_new_file(file, other)), std::errc::file_exists, "File exists"},
        {"move onto a name taken", failure_of(move_without_replacing(file, other)), std::errc::file_exists,
         "File exists"},
        {"folder under a file", failure_of(create_folders_durably(file / "inner")), std::errc::not_a_directory,
         "Not a directory"},
        {"wrapped", failure_of(write_atomically(file / "inner.json", "x")), std::errc::file_exists,
         "Could not create " + path_text(file) + ": File exists"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(item.failure.message, item.words) << item.what;
        if (item.error) {
            EXPECT_TRUE(item.failure.is(*item.error)) << item.what << ": " << item.failure.cause.message();
        } else {
            EXPECT_FALSE(item.failure.cause) << item.what;
        }
    }
    // Rename, copy and move were all tried onto b.json, and neither file may have changed.
    EXPECT_EQ(contents_of(file), "{}");
    EXPECT_EQ(contents_of(other), "{}");
}

TEST(DirectWrites, MakeANewFileAndKeepAnExistingOne) {
    TestFolder folder;
    auto path = folder / "report.pdf";
    EXPECT_TRUE(write_new_file(path, "new").ok());
    EXPECT_EQ(contents_of(path), "new");
    auto kept = write_new_file(path, "other");
    ASSERT_FALSE(kept.ok());
    // The caller can tell a taken name by the error code, without reading the message.
    EXPECT_TRUE(kept.failed_with(std::errc::file_exists));
    EXPECT_EQ(contents_of(path), "new");
    // Unlike write_atomically, write_new_file does not create missing parent folders.
    auto nowhere = write_new_file(folder / "missing/report.pdf", "x");
    ASSERT_FALSE(nowhere.ok());
    EXPECT_TRUE(nowhere.failed_with(std::errc::no_such_file_or_directory));
    // The message is the bare system text without the path, so a caller that wants the path shown
    // has to add it.
    EXPECT_EQ(nowhere.error(), "No such file or directory");
}

}  // namespace
}  // namespace scoreharbour
