// The digests of pages earlier runs wrote: found only for the same file, unchanged since it
// was written and named; kept across runs; a damaged file of them is no digest at all.
#include "support/test_support.h"
#include "undo/written_digests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pelto {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

FileState StateOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return FileState::Of(st);
}

// Past the coarse clock's tick.
void LetItSettle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

const std::string kSha(64, 'c');

class WrittenDigestsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    fs::path memory = folder.path() / "digests";
    fs::path page = folder.path() / "index_1.htm";
    fs::path result = folder.path() / "result.htm"; // written first, then named as the page

    // Writes the result, lets a tick pass, gives it the page's name as a second name (as a
    // run does) and gives its state as written.
    FileState WriteAndName(const std::string& bytes = "<p>written</p>") {
        Write(result, bytes);
        const FileState written = StateOf(result);
        LetItSettle();
        const fs::path temp = folder.path() / "index_1.htm.link";
        fs::create_hard_link(result, temp);
        fs::rename(temp, page);
        return written;
    }
};

struct AfterwardsCase {
    const char* name;
    std::function<void(const fs::path& page, const fs::path& result)> afterwards;
    bool found;
};

class FoundAfterwards : public WrittenDigestsTest,
                        public ::testing::WithParamInterface<AfterwardsCase> {};

TEST_P(FoundAfterwards, OnlyWhileThePageIsTheFileAsWritten) {
    const FileState written = WriteAndName();
    {
        WrittenDigests digests(memory);
        digests.Remember(page, written, kSha);
        digests.Save();
    }
    LetItSettle();
    GetParam().afterwards(page, result);
    const auto found = WrittenDigests(memory).Find(page);
    ASSERT_EQ(found.has_value(), GetParam().found);
    if (found) {
        EXPECT_EQ(found->sha, kSha);
        EXPECT_EQ(found->state, StateOf(page));
        EXPECT_TRUE(found->flushed) << "a run flushes a page before it names it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoundAfterwards,
    ::testing::Values(
        AfterwardsCase{"Unchanged", [](const fs::path&, const fs::path&) {}, true},
        // The output folder's name goes at the next run's start: the change time moves.
        AfterwardsCase{"SecondNameRemoved",
                       [](const fs::path&, const fs::path& result) { fs::remove(result); }, true},
        AfterwardsCase{"WrittenInPlaceAtTheSameSize",
                       [](const fs::path& page, const fs::path&) {
                           std::fstream f(page, std::ios::binary | std::ios::in | std::ios::out);
                           f.put('X');
                       },
                       false},
        AfterwardsCase{"AnotherFileRenamedOverIt",
                       [](const fs::path& page, const fs::path&) {
                           Write(page.string() + ".new", "<p>written</p>");
                           fs::rename(page.string() + ".new", page);
                       },
                       false},
        AfterwardsCase{"ALinkNow",
                       [](const fs::path& page, const fs::path& result) {
                           fs::remove(page);
                           fs::create_symlink(result, page);
                       },
                       false},
        AfterwardsCase{"Gone", [](const fs::path& page, const fs::path&) { fs::remove(page); },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing is remembered where a write could hide in the file's time stamps, or where the
// file named is not the one written.
struct NotRememberedCase {
    const char* name;
    std::function<FileState(FileState written, const fs::path& page)> change;
    std::string sha;
};

class NotRemembered : public WrittenDigestsTest,
                      public ::testing::WithParamInterface<NotRememberedCase> {};

TEST_P(NotRemembered, LeavesNoDigest) {
    const FileState written = GetParam().change(WriteAndName(), page);
    WrittenDigests digests(memory);
    digests.Remember(page, written, GetParam().sha);
    digests.Save();
    EXPECT_FALSE(WrittenDigests(memory).Find(page).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotRemembered,
    ::testing::Values(
        NotRememberedCase{"WrittenAgainAfterTheStateGiven",
                          [](FileState w, const fs::path&) {
                              w.mtimeNsec = (w.mtimeNsec + 1) % 1000000000;
                              return w;
                          },
                          kSha},
        // Bytes not written before the name was given: a write in the same tick as the
        // rename would leave the time stamps as they are.
        NotRememberedCase{
            "NotWrittenBeforeItWasNamed",
            [](FileState, const fs::path& page) {
                const struct timespec t[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 60, 0}};
                EXPECT_EQ(::utimensat(AT_FDCWD, page.c_str(), t, 0), 0);
                return StateOf(page);
            },
            kSha},
        NotRememberedCase{"AnotherFile",
                          [](FileState w, const fs::path&) {
                              w.inode += 1;
                              return w;
                          },
                          kSha},
        NotRememberedCase{"NoDigest", [](FileState w, const fs::path&) { return w; }, "c0ffee"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file written long before it is remembered (as a page is, when a tick has passed).
FileState WrittenLongAgo(const fs::path& path) {
    Write(path, "<p>written</p>");
    const struct timespec t[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
    return StateOf(path);
}

std::string ShaNumber(int k) {
    static const char kHex[] = "0123456789abcdef";
    return std::string(62, '0') + kHex[k / 16 % 16] + kHex[k % 16];
}

// A page remembered again has one entry, the newest; the newest pages are kept.
TEST_F(WrittenDigestsTest, KeepsTheNewestPagesWithOneEntryEach) {
    std::vector<fs::path> pages;
    {
        WrittenDigests digests(memory);
        for (int k = 0; k < 40; ++k) {
            pages.push_back(folder.path() / ("p" + std::to_string(k) + ".htm"));
            digests.Remember(pages.back(), WrittenLongAgo(pages.back()), ShaNumber(k));
        }
        digests.Remember(pages[0], WrittenLongAgo(pages[0]), ShaNumber(99));
        digests.Save();
    }
    WrittenDigests kept(memory);
    for (int k = 0; k < 40; ++k) {
        const auto found = kept.Find(pages[k]);
        const bool expected = k == 0 || k >= 9; // the 32 newest
        ASSERT_EQ(found.has_value(), expected) << k;
        if (found) {
            EXPECT_EQ(found->sha, ShaNumber(k == 0 ? 99 : k)) << k;
        }
    }
}

TEST_F(WrittenDigestsTest, ADamagedFileIsNoDigestAndIsWrittenAgainWhole) {
    const FileState written = WriteAndName();
    const std::string line = kSha + "\t" + std::to_string(written.device) + "\t" +
                             std::to_string(written.inode) + "\t" + std::to_string(written.size);
    for (const std::string& damaged :
         {std::string("pelto-written-digests\t1\n") + line + "\n",          // cut short
          std::string("pelto-written-digests\t2\n"),                        // another version
          std::string("pelto-written-digests\t1\nnot a digest\t1\t2\t3\n"), // no digest
          std::string("\x00\xff garbage", 10)}) {
        Write(memory, damaged);
        WrittenDigests digests(memory);
        EXPECT_FALSE(digests.Find(page).has_value());
        digests.Remember(page, written, kSha);
        digests.Save();
        const auto found = WrittenDigests(memory).Find(page);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->sha, kSha);
    }
}

} // namespace
} // namespace pelto
