// The registry accessor: opening and creating keys, typed reads and their errors, and writes on a
// store that may not be written.
#include <gtest/gtest.h>

#include "platform/registry/Registry.h"

namespace {

using namespace reg;

// The fixture seeds an in-memory store with one key of four values, each of another type, and the
// tests drive TRegistry over it in the usual order: set RootKey, open a key, read or write, close.
// The results are then checked behind the accessor's back, through Store.Data for the tree and
// Store.Commits for the number of saves. Error texts are compared whole, so a change of wording in
// the accessor shows up here.
const std::string Key = "SOFTWARE\\Marbleton Software\\Kestrelwave";

class RegistryAccessor : public testing::Test {
protected:
    void SetUp() override {
        TRegKey& key = Store.Data.Create("HKEY_LOCAL_MACHINE\\" + Key);
        // With all 32 bits set, the value reads as -1 when taken as a signed integer and as true
        // when taken as a bool.
        key.Set("Number", TRegValue::Dword(0xFFFFFFFF));
        key.Set("Text", TRegValue::String("hello"));
        key.Set("Expand", TRegValue::String("%HOME%", REG_EXPAND_SZ));
        key.Set("Blob", {REG_BINARY, {}, 0, {1, 2}});
    }
    TMemoryRegistryStore Store;
};

// Returns the text of the ERegistryException the action raises. The fallback text equals none of
// the expected messages, so a call that wrongly succeeds fails its comparison.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ERegistryException& error) {
        return error.what();
    }
    return "(nothing raised)";
}

TEST_F(RegistryAccessor, ReadsTypedValuesWhateverTheCaseOfTheirNames) {
    TRegistry registry(Store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKey("\\" + Key, false));
    EXPECT_EQ(registry.ReadInteger("number"), -1);
    EXPECT_TRUE(registry.ReadBool("NUMBER"));
    EXPECT_EQ(registry.ReadString("text"), "hello");
    EXPECT_EQ(registry.ReadString("Expand"), "%HOME%");
    // A missing string reads as empty, while a missing integer raises, as the next test shows.
    EXPECT_EQ(registry.ReadString("Missing"), "");
    EXPECT_EQ(registry.GetDataType("Number"), rdInteger);
    EXPECT_EQ(registry.GetDataType("Expand"), rdExpandString);
    EXPECT_EQ(registry.GetDataType("Blob"), rdBinary);
    EXPECT_FALSE(registry.ValueExists("Missing"));
}

TEST_F(RegistryAccessor, FailedReadsNameTheValue) {
    TRegistry registry(Store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKey(Key, false));
    EXPECT_EQ(MessageOf([&] { registry.ReadInteger("Missing"); }),
              "Registry value \"Missing\" does not exist");
    EXPECT_EQ(MessageOf([&] { registry.ReadInteger("Text"); }),
              "Registry value \"Text\" is not an integer");
    // Bools are stored as dwords, so a type error in ReadBool is worded as the integer one.
    EXPECT_EQ(MessageOf([&] { registry.ReadBool("Blob"); }),
              "Registry value \"Blob\" is not an integer");
    EXPECT_EQ(MessageOf([&] { registry.ReadString("Number"); }),
              "Registry value \"Number\" is not a string");
}

TEST_F(RegistryAccessor, OpensMissingKeysOnlyWhenAskedToCreateThem) {
    TRegistry registry(Store);
    registry.RootKey = HKEY_CURRENT_USER;
    EXPECT_FALSE(registry.OpenKey("Control Panel\\Mouse", false));
    EXPECT_EQ(Store.Data.Find("HKEY_CURRENT_USER\\Control Panel\\Mouse"), nullptr);
    EXPECT_EQ(MessageOf([&] { registry.WriteInteger("X", 1); }),
              "Cannot write registry value \"X\": its key could not be opened");
    ASSERT_TRUE(registry.OpenKey("Control Panel\\Mouse", true));
    registry.CloseKey();
    EXPECT_NE(Store.Data.Find("HKEY_CURRENT_USER\\Control Panel\\Mouse"), nullptr);
    // Creating the key counts as a change by itself: one commit, though no value was written.
    EXPECT_EQ(Store.Commits, 1);
}

TEST_F(RegistryAccessor, WritesReplaceValuesAndOnlyChangesCommit) {
    {
        // The inner scope destroys the accessor before the checks, which closes the key without a
        // CloseKey call; its three writes make one commit.
        TRegistry registry(Store);
        registry.RootKey = HKEY_LOCAL_MACHINE;
        registry.OpenKey(Key, true);
        registry.WriteString("Text", "hello");
        registry.WriteBool("Flag", true);
        registry.WriteInteger("NUMBER", 7);
    }
    const TRegKey* key = Store.Data.Find("HKEY_LOCAL_MACHINE\\" + Key);
    EXPECT_EQ(*key->Find("Flag"), TRegValue::Dword(1));
    EXPECT_EQ(*key->Find("Number"), TRegValue::Dword(7));
    // The four seeded values plus Flag: "Text" and "NUMBER" replaced entries instead of adding
    // any.
    EXPECT_EQ(key->Values.size(), 5u);
    EXPECT_EQ(Store.Commits, 1);

    TRegistry again(Store);
    again.RootKey = HKEY_LOCAL_MACHINE;
    again.OpenKey(Key, true);
    // The store already holds 7, so this write must leave the count at 1.
    again.WriteInteger("Number", 7);
    again.CloseKey();
    EXPECT_EQ(Store.Commits, 1);
}

TEST_F(RegistryAccessor, AReadOnlyStoreReadsButNeitherCreatesNorWrites) {
    TReadOnlyRegistryStore readOnly(Store);
    TRegistry registry(readOnly);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(registry.OpenKey(Key + "\\Colors", true));
    EXPECT_EQ(Store.Data.Find("HKEY_LOCAL_MACHINE\\" + Key + "\\Colors"), nullptr);
    // Asking to create does no harm when the key already exists.
    ASSERT_TRUE(registry.OpenKey(Key, true));
    EXPECT_EQ(registry.ReadString("Text"), "hello");
    EXPECT_EQ(MessageOf([&] { registry.WriteBool("FAlwaysOnTop", false); }),
              "Cannot write registry value \"FAlwaysOnTop\": the settings store is read-only");
    registry.CloseKey();
    EXPECT_EQ(Store.Commits, 0);
}

} // namespace
