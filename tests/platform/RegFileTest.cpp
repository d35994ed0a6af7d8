// The registry's text form: what it reads, what it writes back, and what it refuses.
#include <gtest/gtest.h>

#include "platform/registry/RegFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"

namespace {

using namespace reg;

// Feeds texts to ParseRegFile and compares the data, or the error, with what is expected;
// FormatRegFile is tested mostly by parsing its output again and comparing the two sets of data.
// ParseRegFile is used in two ways: with the text alone it throws at a faulty line, and with a
// vector as well it notes the faulty lines there and goes on. Texts come from literals, from data
// built in the test and from files in the test data folder. This key is the one the hand-edited
// file is searched for.
const std::string ProgramKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave";

TEST(RegFile, ReadsAHandEditedFileWithEveryKindOfValue) {
    const TRegistryData data = ParseRegFile(ReadWholeFile(TestData("hand-edited.reg")));
    const TRegKey* key = data.Find(ProgramKey);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(*key->Find("X"), TRegValue::Dword(300));
    EXPECT_EQ(key->Find("DefaultPopupMenuCommand")->Text, "C:\\Program Files\\Mixer \"Pro\".exe");
    EXPECT_EQ(key->Find("")->Text, "default");
    EXPECT_EQ(*key->Find("Expand"), TRegValue::String("%HOME%", REG_EXPAND_SZ));
    const TRegValue* multi = key->Find("Multi");
    // Type 7 is REG_MULTI_SZ, a list of strings. It is compared by size in bytes, and 12 bytes are
    // six UTF-16 units, terminators included.
    EXPECT_EQ(multi->Type, 7u);
    EXPECT_EQ(multi->Data.size(), 12u);
    // Keys are found whatever their case, and their parents exist.
    EXPECT_NE(data.Find("HKEY_CURRENT_USER\\CONTROL PANEL\\MOUSE"), nullptr);
    EXPECT_NE(data.Find("HKEY_LOCAL_MACHINE\\SOFTWARE"), nullptr);
}

TEST(RegFile, WritesBackWhatItReadWithoutLoss) {
    const TRegistryData data = ParseRegFile(ReadWholeFile(TestData("hand-edited.reg")));
    const std::string text = FormatRegFile(data);
    EXPECT_EQ(ParseRegFile(text), data);
    // 300 is 12c in hexadecimal, padded to eight digits. The test above finds this value as "X"
    // and it is written as "x", so looking up a name ignores case while writing keeps the
    // spelling.
    EXPECT_NE(text.find("\"x\"=dword:0000012c\n"), std::string::npos);
    // A backward search that starts at position 0 can match nowhere else, so this checks how the
    // text begins.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
}

TEST(RegFile, KeepsTextWithLineBreaksAndNonAsciiLetters) {
    TRegistryData data;
    TRegKey& key = data.Create(ProgramKey + "\\Preset1");
    // A line break inside a quoted value could be taken for the end of its line, so the writer
    // needs a form for it that the parser turns back into the same text.
    key.Set("Name", TRegValue::String("two\nlines"));
    key.Set("Other", TRegValue::String("Grüße \xF0\x9F\x94\x8A"));
    key.Set("Empty", TRegValue::String(""));
    EXPECT_EQ(ParseRegFile(FormatRegFile(data)), data);
}

struct TBadFile {
    const char* Text;
    int Line;
    const char* Problem;
};

class RegFileRefuses : public testing::TestWithParam<TBadFile> {};

TEST_P(RegFileRefuses, SaysWhichLineIsWrong) {
    try {
        ParseRegFile(GetParam().Text);
        // Reached only if nothing was thrown. Without it a text that parses would pass the test.
        FAIL() << "parsed";
    } catch (const ERegFileSyntax& error) {
        EXPECT_EQ(error.Line, GetParam().Line);
        EXPECT_NE(std::string(error.what()).find(GetParam().Problem), std::string::npos)
            << error.what();
    }
}

// Most texts are right up to the line named. The dword has ten digits where eight are the most
// that fit 32 bits. In "X="text" the name runs to the second quote and is X=, so a t stands where
// the equals sign should be. An empty place between two commas is an error, although a comma after
// the last byte is not. The type 100000000 is one more than ffffffff, the largest that 32 bits
// hold and one that the round trip below accepts.
INSTANTIATE_TEST_SUITE_P(
    Syntax, RegFileRefuses,
    testing::Values(
        TBadFile{"REGEDIT4\n", 1, "does not begin with"},
        TBadFile{"Windows Registry Editor Version 5.00\n\"X\"=dword:1\n", 2,
                 "before the first key"},
        TBadFile{"Windows Registry Editor Version 5.00\n[HKEY_CLASSES_ROOT\\x]\n", 2, "hive"},
        TBadFile{"Windows Registry Editor Version "
                 "5.00\n[HKEY_CURRENT_USER\\a]\n\"X\"=dword:1234567890\n",
                 3, "not a dword"},
        TBadFile{"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"X=\"text\"\n", 3,
                 "equals sign"},
        TBadFile{"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"X\"=\"open\n", 3,
                 "not closed"},
        TBadFile{"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"X\"=hex:1,zz\n",
                 3, "hexadecimal byte"},
        TBadFile{"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"X\"=hex:01,,02\n",
                 3, "hexadecimal byte"},
        TBadFile{"Windows Registry Editor Version 5.00\n[-HKEY_CURRENT_USER\\a]\n", 2,
                 "key header"},
        TBadFile{"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n"
                 "\"X\"=hex(100000000):00\n",
                 3, "not a value type"}));

// Byte lists as a person writes them: spaces about the bytes, a comma after the last one, a list
// carried on to the next line, none at all.
struct THandWrittenBytes {
    const char* Line;
    std::vector<std::uint8_t> Bytes;
};

class RegFileBytes : public testing::TestWithParam<THandWrittenBytes> {};

TEST_P(RegFileBytes, AreReadAsWritten) {
    // The line under test is put below a valid header and key, so that it alone decides the
    // result.
    const TRegistryData data =
        ParseRegFile(std::string("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n") +
                     GetParam().Line + "\n");
    const TRegValue* value = data.Find("HKEY_CURRENT_USER\\a")->Find("X");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, TRegValue::Bytes(REG_BINARY, GetParam().Bytes));
}

// The third text holds a backslash, a line break and two spaces between its bytes, and must read
// as one list. The last gives a value with no bytes, which is not the same as no value.
INSTANTIATE_TEST_SUITE_P(Lists, RegFileBytes,
                         testing::Values(THandWrittenBytes{"\"X\"=hex:01,ff", {0x01, 0xff}},
                                         THandWrittenBytes{"\"X\"=hex: 01 , 0a ,", {0x01, 0x0a}},
                                         THandWrittenBytes{"\"X\"=hex:01,\\\n  02", {0x01, 0x02}},
                                         THandWrittenBytes{"\"X\"=hex:", {}}));

// Values whose bytes the quoted text form cannot hold; each must come back with its type and
// its bytes.
struct TOddValue {
    const char* Case;
    const char* Line;
};

class RegFileRoundTrip : public testing::TestWithParam<TOddValue> {};

TEST_P(RegFileRoundTrip, KeepsTheTypeAndTheBytes) {
    const std::string text =
        std::string("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n") +
        GetParam().Line + "\n";
    const TRegistryData first = ParseRegFile(text);
    const std::string written = FormatRegFile(first);
    EXPECT_EQ(ParseRegFile(written), first) << written;
    // Equal data would still allow the text to change with each save. This shows that it has
    // settled after one pass.
    EXPECT_EQ(FormatRegFile(ParseRegFile(written)), written);
}

// Bytes are UTF-16 with the low byte first, so 41,00 is the letter A and 00,d8 is the lone
// surrogate D800. A dword of two bytes, a string of three bytes or one without its closing 00,00
// would change if it were written in the ordinary form. Each Case becomes part of a test's name,
// so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, RegFileRoundTrip,
    testing::Values(TOddValue{"ShortDword", "\"X\"=hex(4):01,02"},
                    TOddValue{"EmptyDword", "\"X\"=hex(4):"},
                    TOddValue{"OddString", "\"X\"=hex(1):41,00,42"},
                    TOddValue{"NulInside", "\"X\"=hex(1):41,00,00,00,42,00,00,00"},
                    TOddValue{"NoTerminator", "\"X\"=hex(2):41,00"},
                    TOddValue{"LoneSurrogates", "\"X\"=hex(1):00,d8,41,00,80,dc,00,00"},
                    TOddValue{"ControlCharacters", "\"X\"=\"tab\there\x01\x7f\""},
                    TOddValue{"NotUtf8", "\"X\"=\"\xff\xfe caf\xe9 \xed\xa0\x80\""},
                    TOddValue{"BigType", "\"X\"=hex(ffffffff):00"}),
    [](const testing::TestParamInfo<TOddValue>& info) { return std::string(info.param.Case); });

TEST(RegFile, ATextWithNulAndBytesThatAreNotUtf8ComesBackWhole) {
    TRegistryData data;
    TRegKey& key = data.Create("HKEY_CURRENT_USER\\a");
    // The length is given because a string made from the bare literal would end at the NUL, after
    // one character.
    key.Set("Nul", TRegValue::String(std::string("a\0b", 3)));
    key.Set("Latin1", TRegValue::String("caf\xe9", REG_EXPAND_SZ));
    key.Set("Raw", TRegValue::Bytes(REG_DWORD, {1, 2, 3}));
    const TRegistryData back = ParseRegFile(FormatRegFile(data));
    EXPECT_EQ(back, data);
    EXPECT_EQ(back.Find("HKEY_CURRENT_USER\\a")->Find("Nul")->Text.size(), 3u);
}

TEST(RegFile, ReadsTheUtf16ExportOfTheSystemsRegistryEditor) {
    const std::string utf8 = ReadWholeFile(TestData("hand-edited.reg"));
    // FF FE is the byte order mark of UTF-16 with the low byte first; each unit is appended in
    // that order below.
    std::string utf16 = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        // The file's text is ASCII but for a few two-byte letters.
        unsigned code = static_cast<unsigned char>(utf8[i]);
        if (code >= 0xC0) {
            // Joins five bits of the first byte and six of the second: C3 A9 gives 3 * 64 + 29
            // hexadecimal, which is E9, the letter é.
            code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            i += 2;
        } else {
            ++i;
        }
        // Adds a carriage return before each line feed, as Windows ends its lines. The result must
        // still equal the data from the file as it is.
        if (code == '\n')
            utf16 += std::string("\r\0", 2);
        utf16 += static_cast<char>(code & 0xFF);
        utf16 += static_cast<char>(code >> 8);
    }
    EXPECT_EQ(ParseRegFile(utf16), ParseRegFile(utf8));
}

TEST(RegFile, ReadsWhatCanBeReadAndNamesEachLineItSkips) {
    std::vector<ERegFileSyntax> skipped;
    const TRegistryData data = ParseRegFile("Windows Registry Editor Version 5.00\n"
                                            "[HKEY_CURRENT_USER\\a]\n"
                                            "\"Good\"=dword:1\n"
                                            "\"Junk\"=hex(10000000000000000):00\n"
                                            "[HKEY_CURRENT_USER\\" +
                                                std::string(256, 'k') +
                                                "]\n"
                                                "\"Lost\"=dword:2\n"
                                                "[HKEY_CURRENT_USER\\b]\n"
                                                "\"Also\"=dword:3\n",
                                            skipped);
    EXPECT_EQ(*data.Find("HKEY_CURRENT_USER\\a")->Find("Good"), TRegValue::Dword(1));
    EXPECT_EQ(*data.Find("HKEY_CURRENT_USER\\b")->Find("Also"), TRegValue::Dword(3));
    std::vector<int> lines;
    for (const ERegFileSyntax& error : skipped)
        lines.push_back(error.Line);
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 6}));
    EXPECT_NE(std::string(skipped[1].what()).find("longer than 255"), std::string::npos);
    EXPECT_NE(std::string(skipped[2].what()).find("the key on line 5 was not read"),
              std::string::npos);
}

TEST(RegFile, KeysDeeperThanTheRegistrysLimitAreRefusedWithoutBuildingThem) {
    std::string path = "HKEY_CURRENT_USER";
    for (int i = 0; i < 513; ++i)
        path += "\\k";
    std::vector<ERegFileSyntax> skipped;
    const TRegistryData data =
        ParseRegFile("Windows Registry Editor Version 5.00\n[" + path + "]\n", skipped);
    EXPECT_TRUE(data.Keys().empty());
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(std::string(skipped[0].what()).find("deeper than 512"), std::string::npos);
    // Takes the last "\k" off, which leaves 512 levels below the hive. The hive is not counted,
    // neither in the depth nor among the keys.
    path.resize(path.size() - 2);
    EXPECT_EQ(ParseRegFile("Windows Registry Editor Version 5.00\n[" + path + "]\n").Keys().size(),
              512u)
        << "512 levels, each a key";
}

TEST(RegFile, ShortAndCorruptFilesFromDiskAreRefused) {
    EXPECT_THROW(ParseRegFile(ReadWholeFile(TestData("bad-dword.reg"))), ERegFileSyntax);
    EXPECT_THROW(ParseRegFile(ReadWholeFile(TestData("truncated.reg"))), ERegFileSyntax);
    // An empty text is no error and needs no header, unlike a text that begins with something
    // else.
    EXPECT_NO_THROW(ParseRegFile(""));
}

} // namespace
