// Replacing the user's page through a temporary file and a rename once made a private
// page readable by everyone (the new file took the default permissions) and turned a
// page reached through a link into a plain file beside the link's target. Now a link is
// refused by the writer ("Do it" resolves the page the user named first).
#include "common/files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace pelto {
namespace {

namespace fs = std::filesystem;

TEST(AtomicWrite, KeepsThePagesPermissions) {
    test::TempFolder folder;
    const fs::path page = folder.path() / "private.htm";
    ASSERT_TRUE(WriteFileBytes(page, "old").ok());
    fs::permissions(page, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomic(page, "new").ok());
    EXPECT_EQ(test::ReadAll(page), "new");
    EXPECT_EQ(fs::status(page).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A caller writing several files into one folder flushes the folder once after them: the
// files are written, renamed and given their permissions as with the flush.
TEST(AtomicWrite, WithTheFolderFlushLeftForLaterTheFileIsTheSame) {
    test::TempFolder folder;
    const fs::path page = folder.path() / "private.htm";
    ASSERT_TRUE(WriteFileBytes(page, "old").ok());
    fs::permissions(page, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomic(page, {"n", "", "ew"}, FolderFlush::Later).ok());
    ASSERT_TRUE(WriteFileAtomic(folder.path() / "new.js", {"x"}, FolderFlush::Later).ok());
    ASSERT_TRUE(SyncFolder(folder.path()).ok());
    EXPECT_EQ(test::ReadAll(page), "new");
    EXPECT_EQ(fs::status(page).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::ReadAll(folder.path() / "new.js"), "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
    // A link is refused as it is with the flush.
    fs::create_symlink(page, folder.path() / "link.htm");
    EXPECT_FALSE(WriteFileAtomic(folder.path() / "link.htm", {"y"}, FolderFlush::Later).ok());
    EXPECT_EQ(test::ReadAll(page), "new");
}

TEST(AtomicWrite, RefusesALinkAndLeavesItAndItsTargetAlone) {
    // A page named through a link is resolved by "Do it" before it writes; the writer
    // itself never writes through one.
    test::TempFolder folder;
    fs::create_directory(folder.path() / "site");
    const fs::path real = folder.path() / "site" / "index.htm";
    const fs::path link = folder.path() / "index.htm";
    ASSERT_TRUE(WriteFileBytes(real, "old").ok());
    fs::create_symlink(real, link);
    const Status st = WriteFileAtomic(link, "new");
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.error().text().find("is a symbolic link"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadAll(real), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(OverwriteInPlace, AShorterTextLeavesNothingOfTheLongerOne) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "temp.dat";
    ASSERT_TRUE(OverwriteFileBytes(file, "a long first text").ok());
    ASSERT_TRUE(OverwriteFileBytes(file, "short").ok());
    EXPECT_EQ(test::ReadAll(file), "short");
    ASSERT_TRUE(OverwriteFileBytes(file, "").ok());
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(OverwriteInPlace, RefusesALinkAndNamesIt) {
    test::TempFolder folder;
    const fs::path real = folder.path() / "target.txt";
    const fs::path link = folder.path() / "temp.dat";
    ASSERT_TRUE(WriteFileBytes(real, "the user's text").ok());
    fs::create_symlink(real, link);
    const Status st = OverwriteFileBytes(link, "x");
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().file, link.string());
    EXPECT_EQ(test::ReadAll(real), "the user's text");
}

TEST(CacheFile, TakesTheNewBytesAndLeavesNoTemporaryFile) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "sizes";
    const fs::path temp = folder.path() / "sizes.new";
    ASSERT_TRUE(ReplaceCacheFile(file, temp, "first\n"));
    ASSERT_TRUE(ReplaceCacheFile(file, temp, "second\n"));
    EXPECT_EQ(test::ReadAll(file), "second\n");
    EXPECT_FALSE(fs::exists(temp));
}

TEST(CacheFile, OneThatCannotBeWrittenIsGoneRatherThanStale) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "digests";
    ASSERT_TRUE(WriteFileBytes(file, "old\n").ok());
    EXPECT_FALSE(ReplaceCacheFile(file, folder.path() / "missing" / "digests.new", "new\n"));
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace pelto
