// The scheme record: nine colours in the file's order, the name's length and bytes, and the
// bytes after the name left as the buffer held them.
#include <gtest/gtest.h>

#include "options/SchemeFile.h"

namespace {

TEST(SchemeRecord, RoundTripsTheNameAndTheNineColoursInFileOrder) {
    TScheme scheme;
    scheme.Name = "Evening";
    for (int i = 0; i < 9; ++i)
        scheme.Colours[i] = 0x010203u * (i + 1);
    TSchemeBuffer buffer{};
    EncodeScheme(scheme, buffer);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(std::string(buffer.begin() + 1, buffer.begin() + 8), "Evening");
    // Background first, at offset 256, little-endian.
    EXPECT_EQ(buffer[256], 0x03);
    EXPECT_EQ(buffer[257], 0x02);
    EXPECT_EQ(buffer[258], 0x01);
    EXPECT_EQ(buffer[259], 0x00);
    EXPECT_EQ(buffer[288], 0x1B) << "the indicator's foreground last";
    const TScheme back = DecodeScheme(buffer);
    EXPECT_EQ(back.Name, scheme.Name);
    EXPECT_EQ(back.Colours, scheme.Colours);
}

TEST(SchemeRecord, LongNamesAreCutTo255BytesAndEmptyOnesStayEmpty) {
    TScheme scheme;
    scheme.Name = std::string(300, 'x');
    TSchemeBuffer buffer{};
    EncodeScheme(scheme, buffer);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(DecodeScheme(buffer).Name, std::string(255, 'x'));
    scheme.Name.clear();
    EncodeScheme(scheme, buffer);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(DecodeScheme(buffer).Name, "");
    EXPECT_EQ(buffer[1], 'x') << "the filler keeps what the buffer held";
}

TEST(SchemeRecord, ALengthByteOfThreeReadsThreeBytesWhateverFollows) {
    TSchemeBuffer buffer{};
    buffer.fill('z');
    buffer[0] = 3;
    buffer[1] = 'a';
    buffer[2] = 'b';
    buffer[3] = 'c';
    EXPECT_EQ(DecodeScheme(buffer).Name, "abc");
}

} // namespace
