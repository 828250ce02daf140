/*
 * Tests the conversions between UTF-8 and the single-byte Windows-1252 code page. Strict
 * conversion must either succeed or give the byte offset of the first character it refuses.
 * Lookups between bytes and code points must agree both ways, including the five unassigned bytes.
 * A lenient conversion writes decimal character references for whatever has no byte. The scanning
 * helpers for ASCII runs and UTF-8 checks are driven through every position in long texts. Table
 * cases run as gtest value-parameterised suites named by their labels.
 */
#include "common/cp1252.h"

#include <gtest/gtest.h>

namespace pelto {
namespace {

// badOffset is checked only when bytes has no value. Accepted texts carry 0 there, and it is
// ignored for them.
struct Utf8Case {
    const char* label;
    std::string utf8;
    std::optional<std::string> bytes; // no value: refused
    size_t badOffset;
};

class Utf8ToCp1252Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp1252Test, ConvertsOrNamesTheFirstBadCharacter) {
    const Utf8Case& c = GetParam();
    // bad starts at 12345, so a converter that never writes the offset shows up as a mismatch
    // instead of passing on a chance 0.
    size_t bad = 12345;
    EXPECT_EQ(Utf8ToCp1252(c.utf8, &bad), c.bytes);
    if (!c.bytes) {
        EXPECT_EQ(bad, c.badOffset);
    }
}

// Offsets point at the first byte of the refused character. In "ab" plus a three-byte character
// the offset is 2. In "caf" plus a lone lead byte it is 3. For "x" plus an overlong pair it is 1,
// where the pair begins.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToCp1252Test,
    ::testing::Values(Utf8Case{"Ascii", "Tom's \"A&B\"", "Tom's \"A&B\"", 0},
                      Utf8Case{"Latin1", "caf\xC3\xA9 \xC2\xAE", "caf\xE9 \xAE", 0},
                      Utf8Case{"HighTable", "\xE2\x82\xAC\xE2\x84\xA2\xC5\xB8", "\x80\x99\x9F", 0},
                      Utf8Case{"OutsideWindows1252", "ab\xE2\x86\x92", std::nullopt, 2},
                      Utf8Case{"UnassignedCodePoint", "a\xC2\x81", std::nullopt, 1},
                      Utf8Case{"StrayContinuation", "a\xA9", std::nullopt, 1},
                      Utf8Case{"Overlong", "x\xC0\xAF", std::nullopt, 1},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", std::nullopt, 0},
                      Utf8Case{"Cut", "caf\xC3", std::nullopt, 3}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Cp1252, EveryAssignedByteRoundTripsThroughUtf8) {
    for (int b = 1; b < 256; ++b) {
        // These five bytes have no character in the code page. The next test covers them.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte)), byte) << b;
        // Cp1252CodePoint maps a byte to its code point and Cp1252ByteFor maps it back, so every
        // assigned byte must return unchanged.
        EXPECT_EQ(Cp1252ByteFor(Cp1252CodePoint(static_cast<unsigned char>(b))), b) << b;
    }
}

TEST(Cp1252, UnassignedBytesKeepTheirNumberAsCodePoint) {
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(Cp1252CodePoint(b), b);
        EXPECT_EQ(Cp1252ByteFor(b), -1);
        // Read as browsers read them, and written back as the same byte into files.
        std::string utf8;
        // AppendUtf8 encodes the byte's own number as a code point. Cp1252ToUtf8 must give that
        // same encoding, while Cp1252ByteFor refuses the byte with -1 and Cp1252ByteOrUnassigned
        // accepts it.
        AppendUtf8(utf8, b);
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(b))), utf8);
        EXPECT_EQ(Cp1252ByteOrUnassigned(b), b);
    }
    // Cp1252ByteOrUnassigned still maps assigned code points to their byte, so 0x20AC gives 0x80,
    // and it refuses 0x141, for which there is no byte.
    EXPECT_EQ(Cp1252ByteOrUnassigned(0x20AC), 0x80);
    EXPECT_EQ(Cp1252ByteOrUnassigned(0x141), -1);
    EXPECT_EQ(Cp1252CodePoint(0x80), 0x20ACu);
    EXPECT_EQ(Cp1252CodePoint(0xE9), 0xE9u);
}

struct ReferenceCase {
    const char* label;
    std::string utf8;
    std::string bytes;
};

class WithReferencesTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(WithReferencesTest, KeepsWhatWindows1252CannotWriteAsReferences) {
    // This conversion never refuses. Each character with no byte, including the unassigned code
    // point 157, becomes its decimal reference.
    EXPECT_EQ(Utf8ToCp1252WithReferences(GetParam().utf8), GetParam().bytes);
}

// A four-byte character becomes one reference holding its whole code point, 128512. Each broken
// byte becomes its own &#65533;, so two broken bytes give two.
INSTANTIATE_TEST_SUITE_P(
    Texts, WithReferencesTest,
    ::testing::Values(ReferenceCase{"Plain", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
                      ReferenceCase{"Arrow",
                                    "a\xE2\x86\x92"
                                    "b",
                                    "a&#8594;b"},
                      ReferenceCase{"FourBytes", "\xF0\x9F\x98\x80", "&#128512;"},
                      ReferenceCase{"Unassigned", "\xC2\x9D", "&#157;"},
                      ReferenceCase{"BrokenBytes", "a\xE9\xC3", "a&#65533;&#65533;"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Cp1252, ValidUtf8ReplacesEachBrokenByte) {
    EXPECT_EQ(ValidUtf8("ok \xC5\x81"), "ok \xC5\x81");
    // The three bytes after "a" form no valid character, and each is replaced on its own, giving
    // three replacement sequences. The cut four-byte character on the next line likewise gives
    // three.
    EXPECT_EQ(ValidUtf8("a\xED\xA0\x80"), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(ValidUtf8("\xF0\x9F\x98"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(FitsCp1252("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_FALSE(FitsCp1252("\xC5\x81"));
}

// A long ASCII text with one byte above 0x7F at every place a scan by steps can meet it:
// the first, middle and last byte of a word, of a four-word step, of a vector step, and
// of the short tail, from every start.
TEST(Cp1252, AsciiRunStopsAtTheFirstHighByteWherever) {
    // 211 is odd, so no power-of-two step ends exactly at the end of the text, and the short tail
    // is always scanned.
    const std::string ascii(211, 'a');
    EXPECT_EQ(AsciiRunLength(ascii), ascii.size());
    // Starting at 200 leaves 211 - 200 = 11 bytes, all ASCII.
    EXPECT_EQ(AsciiRunLength(ascii, 200), 11u);
    EXPECT_EQ(AsciiRunLength(""), 0u);
    for (size_t at = 0; at < ascii.size(); ++at) {
        std::string text = ascii;
        text[at] = '\x80';
        text[ascii.size() - 1] = '\xFF'; // a later high byte never counts
        SCOPED_TRACE(at);
        EXPECT_EQ(AsciiRunLength(text), at);
        EXPECT_EQ(AsciiRunLength(text, at), 0u);
        if (at + 1 < ascii.size() - 1) {
            // Counting from at + 1 stops at the 0xFF at index 210, giving 210 - (at + 1) = 209 -
            // at, which is ascii.size() - 2 - at. The condition leaves out at = 209 and at = 210.
            EXPECT_EQ(AsciiRunLength(text, at + 1), ascii.size() - 2 - at);
        }
    }
}

// Well-formed and broken characters after long ASCII runs, at every offset.
TEST(Cp1252, IsValidUtf8FindsABrokenCharacterAfterLongAsciiRuns) {
    // Prefixes of 0 to 69 ASCII bytes shift each following character through every alignment a
    // word or vector step can have.
    for (size_t at = 0; at < 70; ++at) {
        const std::string before(at, 'x');
        SCOPED_TRACE(at);
        EXPECT_TRUE(IsValidUtf8(before + "\xC5\x81" + std::string(40, 'y') + "\xF0\x9F\x98\x80"));
        // A two-byte lead followed by ASCII lacks its continuation. The next line ends with a
        // four-byte character cut after three bytes, and the last line holds a three-byte
        // surrogate.
        EXPECT_FALSE(IsValidUtf8(before + "\xC5" + std::string(40, 'y')));
        EXPECT_FALSE(IsValidUtf8(before + "\xC5\x81" + std::string(40, 'y') + "\xF0\x9F\x98"));
        EXPECT_FALSE(IsValidUtf8(before + "\xED\xA0\x80"));
    }
}

} // namespace
} // namespace pelto
