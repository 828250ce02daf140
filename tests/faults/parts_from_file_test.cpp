// Writing a page from parts whose long stretches are copied from the file they were read
// from: the file written holds exactly the parts, whether the copy is done by the file
// system, falls back to memory (another file system, a file cut short since it was read)
// or fails for want of space.
#include "fault_support.h"

#include "common/files.h"
#include "support/test_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

namespace pelto {
namespace {

// A page of distinct bytes, so a stretch copied from the wrong place shows.
std::string PageBytes(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

// Parts as a result page has them: short texts of its own between long stretches of the
// page read (and one short stretch, written from memory).
std::vector<std::string_view> ResultParts(std::string_view page, const std::string& own) {
    return {own, page.substr(10, 200 * 1024), own, page.substr(5, 40), page.substr(300 * 1024),
            own};
}

std::string Joined(const std::vector<std::string_view>& parts) {
    std::string all;
    for (std::string_view p : parts)
        all.append(p);
    return all;
}

TEST(PartsFromFile, TheFileWrittenHoldsThePartsWhereverTheyCome) {
    test::TempFolder folder;
    const std::string page = PageBytes(400 * 1024);
    const std::string own = "<script src=\"x.js\"></script>\r\n";
    std::string why;
    auto otherDisk = test::FaultFolder::SmallDisk(2 << 20, &why);

    struct Case {
        const char* name;
        bool cutShort;  // the page loses its second half after it was read
        bool otherDisk; // the result goes to another file system
    };
    for (const Case& c : {Case{"same file system", false, false},
                          Case{"page cut short since it was read", true, false},
                          Case{"result on another file system", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.otherDisk && !otherDisk) {
            std::cout << "skipped \"" << c.name << "\": " << why << "\n";
            continue;
        }
        const fs::path pagePath = folder.path() / "index.htm";
        { std::ofstream(pagePath, std::ios::binary) << page; }
        Result<FileBuffer> read = ReadFileBuffer(pagePath);
        ASSERT_TRUE(read.ok());
        ASSERT_EQ(read->view(), page);
        if (c.cutShort) {
            ASSERT_EQ(::truncate(pagePath.c_str(), 200 * 1024), 0);
        }
        const fs::path out = (c.otherDisk ? otherDisk->path() : folder.path()) / "result.htm";
        const auto parts = ResultParts(read->view(), own);
        Status st = WriteFileParts(out, parts, 0644, {read->fd(), read->view()});
        ASSERT_TRUE(st.ok()) << st.error().message;
        EXPECT_TRUE(test::ReadAll(out) == Joined(parts));
        fs::remove(out);
    }
}

TEST(PartsFromFile, AFullDiskIsAnErrorNamingTheFile) {
    std::string why;
    auto disk = test::FaultFolder::SmallDisk(64 * 1024, &why);
    if (!disk)
        GTEST_SKIP() << why;
    test::TempFolder folder;
    const fs::path pagePath = folder.path() / "index.htm";
    std::ofstream(pagePath, std::ios::binary) << PageBytes(1 << 20);
    Result<FileBuffer> read = ReadFileBuffer(pagePath);
    ASSERT_TRUE(read.ok());
    const fs::path out = disk->path() / "result.htm";
    Status st =
        WriteFileParts(out, {"<!-- head -->", read->view()}, 0644, {read->fd(), read->view()});
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().file, out.string());
    EXPECT_NE(st.error().message.find("No space left"), std::string::npos) << st.error().message;
}

} // namespace
} // namespace pelto
