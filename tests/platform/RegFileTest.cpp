// The registry's text form: what it reads, what it writes back, and what it refuses.
#include <gtest/gtest.h>

#include "platform/registry/RegFile.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace reg;

const std::string ProgramKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave";

TEST(RegFile, ReadsAHandEditedFileWithEveryKindOfValue) {
    const TRegistryData data = ParseRegFile(ReadWholeFile("tests/data/hand-edited.reg"));
    const TRegKey* key = data.Find(ProgramKey);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(*key->Find("X"), TRegValue::Dword(300));
    EXPECT_EQ(key->Find("DefaultPopupMenuCommand")->Text, "C:\\Program Files\\Mixer \"Pro\".exe");
    EXPECT_EQ(key->Find("")->Text, "default");
    EXPECT_EQ(*key->Find("Expand"), TRegValue::String("%HOME%", REG_EXPAND_SZ));
    const TRegValue* multi = key->Find("Multi");
    EXPECT_EQ(multi->Type, 7u);
    EXPECT_EQ(multi->Data.size(), 12u);
    // Keys are found whatever their case, and their parents exist.
    EXPECT_NE(data.Find("HKEY_CURRENT_USER\\CONTROL PANEL\\MOUSE"), nullptr);
    EXPECT_NE(data.Find("HKEY_LOCAL_MACHINE\\SOFTWARE"), nullptr);
}

TEST(RegFile, WritesBackWhatItReadWithoutLoss) {
    const TRegistryData data = ParseRegFile(ReadWholeFile("tests/data/hand-edited.reg"));
    const std::string text = FormatRegFile(data);
    EXPECT_EQ(ParseRegFile(text), data);
    EXPECT_NE(text.find("\"x\"=dword:0000012c\n"), std::string::npos);
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
}

TEST(RegFile, KeepsTextWithLineBreaksAndNonAsciiLetters) {
    TRegistryData data;
    TRegKey& key = data.Create(ProgramKey + "\\Preset1");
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
        FAIL() << "parsed";
    } catch (const ERegFileSyntax& error) {
        EXPECT_EQ(error.Line, GetParam().Line);
        EXPECT_NE(std::string(error.what()).find(GetParam().Problem), std::string::npos)
            << error.what();
    }
}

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
        TBadFile{"Windows Registry Editor Version 5.00\n[-HKEY_CURRENT_USER\\a]\n", 2,
                 "key header"}));

TEST(RegFile, ShortAndCorruptFilesFromDiskAreRefused) {
    EXPECT_THROW(ParseRegFile(ReadWholeFile("tests/data/bad-dword.reg")), ERegFileSyntax);
    EXPECT_THROW(ParseRegFile(ReadWholeFile("tests/data/truncated.reg")), ERegFileSyntax);
    EXPECT_NO_THROW(ParseRegFile(""));
}

} // namespace
