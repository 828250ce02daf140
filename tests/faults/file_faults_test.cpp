// Reading and writing files when the machine says no: a full disk, a read-only
// folder, a missing folder, a file that cannot be read. Every failure is an error that
// names the file, and a file the user owns is either fully old or fully new.
#include "fault_support.h"

#include "common/files.h"
#include "common/scramble.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace pelto {
namespace {

using test::FaultFolder;

constexpr char kOldPage[] = "<html><body>the page as it was</body></html>\r\n";

// SmallDisk returns nothing when it cannot make the small file system, and puts the reason in why.
// The test then skips instead of failing.
TEST(DiskFull, AnAtomicWriteFailsAndLeavesTheOldPageAndNoTemporaryFile) {
    std::string why;
    auto disk = FaultFolder::SmallDisk(64 * 1024, &why);
    if (!disk)
        GTEST_SKIP() << why;
    disk->Put("index.htm", kOldPage);
    const fs::path page = disk->path() / "index.htm";

    // 1 << 20 is 1,048,576 bytes, sixteen times the 65,536-byte disk, so the write cannot finish
    // and must be reported as failed.
    Status st = WriteFileAtomic(page, test::Bytes(1 << 20));
    ASSERT_FALSE(st.ok()) << "a 1 MB page fitted on a 64 KB disk";
    EXPECT_EQ(st.error().file, page.string());
    EXPECT_NE(st.error().message.find("cannot be written"), std::string::npos)
        << st.error().message;
    // The page must still hold its old bytes exactly, so the failed write left the original
    // untouched rather than cut short.
    EXPECT_EQ(test::ReadAll(page), kOldPage);
    // Names() listing only index.htm shows that the failed atomic write left no second file behind
    // in the folder.
    EXPECT_EQ(disk->Names(), std::vector<std::string>{"index.htm"});

    // A result that fits replaces the page whole.
    const std::string fits = test::Bytes(8 * 1024, 'n');
    // 8 * 1024 = 8192 bytes fits in the 64 KB disk, so this write succeeds, and the disk is still
    // usable after the failed attempt.
    ASSERT_TRUE(WriteFileAtomic(page, fits).ok());
    EXPECT_EQ(test::ReadAll(page), fits);
}

TEST(DiskFull, APlainWriteReportsTheFileItCouldNotFinish) {
    std::string why;
    auto disk = FaultFolder::SmallDisk(64 * 1024, &why);
    if (!disk)
        GTEST_SKIP() << why;
    const fs::path out = disk->path() / "result.htm";
    // A plain write has no old content to keep. The checks are that the error names the target
    // file and carries the system's out-of-space text.
    Status st = WriteFileBytes(out, test::Bytes(1 << 20));
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().file, out.string());
    EXPECT_NE(st.error().message.find("No space left"), std::string::npos) << st.error().message;
}

TEST(PendingFlushes, NamesTheFirstThatFailsAndAFifoDoesNotHoldThemUp) {
    test::TempFolder folder;
    const fs::path page = folder.path() / "index.htm";
    ASSERT_TRUE(WriteFileBytes(page, kOldPage).ok());
    const fs::path gone = folder.path() / "gone.js";
    const fs::path fifo = folder.path() / "pipe.js";
    // mkfifo makes a named pipe. Under POSIX, opening a pipe can wait for the other end, which is
    // the hold-up the test name rules out.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    PendingFlushes flushes;
    flushes.AddFile(page);
    flushes.AddFolder(folder.path());
    flushes.AddFile(page); // named twice, flushed once
    EXPECT_TRUE(flushes.FlushAll().ok());
    EXPECT_TRUE(flushes.FlushAll().ok()); // nothing left to flush

    flushes.AddFile(page);
    flushes.AddFile(gone);
    flushes.AddFile(fifo);
    // The queue is page, gone, pipe. The page flushes, gone does not exist, and the error names
    // gone even though the pipe after it fails too.
    Status st = flushes.FlushAll();
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().file, gone.string());
    EXPECT_NE(st.error().message.find("cannot be flushed"), std::string::npos)
        << st.error().message;

    // With the pipe alone in the queue, no earlier failure can hide how FlushAll treats it.
    flushes.AddFile(fifo);
    EXPECT_FALSE(flushes.FlushAll().ok()); // returns: a FIFO is not a file to flush
}

TEST(ReadOnlyFolder, AnAtomicWriteFailsAndTheOldPageStays) {
    std::string why;
    // ReadOnly makes a folder holding the listed files and then refuses writes to it. Like
    // SmallDisk, it may return nothing with a reason.
    auto folder = FaultFolder::ReadOnly({{"index.htm", kOldPage}}, &why);
    if (!folder)
        GTEST_SKIP() << why;
    const fs::path page = folder->path() / "index.htm";
    // The folder accepts no new or changed files. The checks below show that both the page and the
    // folder listing are unchanged after the refusal.
    Status st = WriteFileAtomic(page, "<html>new</html>\r\n");
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().file, page.string());
    EXPECT_EQ(test::ReadAll(page), kOldPage);
    EXPECT_EQ(folder->Names(), std::vector<std::string>{"index.htm"});
}

TEST(ReadOnlyFolder, DescramblingIntoItNamesTheWorkFile) {
    test::TempFolder src;
    test::WriteScrambled(src.path() / "code.js", "alert(1);\r\n");
    std::string why;
    auto folder = FaultFolder::ReadOnly({}, &why);
    if (!folder)
        GTEST_SKIP() << why;
    // Only the destination folder is read-only; the scrambled source sits in a writable folder. So
    // the error must name temp.dat, not code.js.
    Status st = DescrambleFile(src.path() / "code.js", folder->path() / "temp.dat");
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().file, (folder->path() / "temp.dat").string());
}

// Each case builds a different kind of unreadable path and gives a fragment of the system's error
// text that the message must contain.
struct UnreadableCase {
    const char* name;
    // Makes the path unreadable inside the folder and returns it.
    fs::path (*make)(const fs::path& folder);
    const char* says;
};

class Unreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(Unreadable, ReadingNamesTheFile) {
    test::TempFolder folder;
    const fs::path p = GetParam().make(folder.path());
    auto bytes = ReadFileBytes(p);
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().file, p.string());
    EXPECT_NE(bytes.error().message.find(GetParam().says), std::string::npos)
        << bytes.error().message;
    // ReadScrambledFile must report the same path. Its message wording is not checked.
    auto plain = ReadScrambledFile(p);
    ASSERT_FALSE(plain.ok());
    EXPECT_EQ(plain.error().file, p.string());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Unreadable,
    ::testing::Values(
        UnreadableCase{"missing", [](const fs::path& f) { return f / "gone.htm"; }, "No such file"},
        UnreadableCase{"missing_folder", [](const fs::path& f) { return f / "none" / "a.htm"; },
                       "No such file"},
        // A folder where the page should be opens but cannot be read.
        UnreadableCase{"a_folder",
                       [](const fs::path& f) {
                           fs::create_directory(f / "page.htm");
                           return f / "page.htm";
                       },
                       "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderFileNames, ListsTheOrdinaryFilesSortedAndLinksByWhatTheyLeadTo) {
    test::TempFolder folder;
    const fs::path& f = folder.path();
    // ".hidden" and "B.hdr" show that names starting with a dot are listed, and that the order is
    // byte order, where uppercase sorts before lowercase.
    for (const char* name : {"b.hdr", "a.hdr", ".hidden", "B.hdr"})
        ASSERT_TRUE(WriteFileBytes(f / name, "x"));
    fs::create_directory(f / "sub.hdr");
    fs::create_symlink(f / "a.hdr", f / "link.hdr");
    fs::create_symlink(f / "sub.hdr", f / "to-folder.hdr");
    // link.hdr leads to a file, so it is listed. to-folder.hdr leads to a folder and dangling.hdr
    // leads to nothing, so both are left out, as is the folder sub.hdr.
    fs::create_symlink(f / "gone.hdr", f / "dangling.hdr");
    Result<std::vector<std::string>> names = FolderFileNames(f);
    ASSERT_TRUE(names.ok()) << names.error().text();
    EXPECT_EQ(*names, (std::vector<std::string>{".hidden", "B.hdr", "a.hdr", "b.hdr", "link.hdr"}));

    // The error for a folder that does not exist names that folder, and its text() says the folder
    // cannot be listed.
    Result<std::vector<std::string>> missing = FolderFileNames(f / "none");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().file, (f / "none").string());
    EXPECT_NE(missing.error().text().find("cannot be listed"), std::string::npos);
}

TEST(MissingFolder, WritingIntoItNamesTheFile) {
    test::TempFolder folder;
    const fs::path out = folder.path() / "output" / "result.htm";
    Status plain = WriteFileBytes(out, "x");
    ASSERT_FALSE(plain.ok());
    EXPECT_EQ(plain.error().file, out.string());
    Status atomic = WriteFileAtomic(out, "x");
    ASSERT_FALSE(atomic.ok());
    EXPECT_EQ(atomic.error().file, out.string());
    // Neither write makes the missing output folder, so a failed write leaves no folder behind.
    EXPECT_FALSE(fs::exists(folder.path() / "output"));
}

} // namespace
} // namespace pelto
