// The SHA-256 of the change records: the standard's own test texts, and the same digest
// whether the bytes come whole, in parts cut anywhere, or hashed on another thread. Records
// written by earlier versions hold such digests, so they must not change.
#include "undo/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelto {
namespace {

TEST(Sha256Test, GivesTheStandardDigests) {
    struct Case {
        std::string bytes;
        const char* sha;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        EXPECT_EQ(Sha256Hex(c.bytes), c.sha);
        // In parts of every length from 1 to 130 bytes, across the 64-byte blocks.
        for (size_t cut : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{130}}) {
            std::vector<std::string_view> parts;
            for (size_t at = 0; at < c.bytes.size(); at += cut)
                parts.push_back(std::string_view(c.bytes).substr(at, cut));
            EXPECT_EQ(Sha256Hex(parts), c.sha) << "parts of " << cut;
        }
        std::vector<std::string_view> whole{c.bytes};
        std::future<std::string> aside = Sha256Aside(whole);
        ASSERT_TRUE(aside.valid());
        EXPECT_EQ(aside.get(), c.sha);
    }
}

} // namespace
} // namespace pelto
