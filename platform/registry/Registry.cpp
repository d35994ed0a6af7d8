// The registry accessor over a store.
#include "platform/registry/Registry.h"

#include "platform/Warnings.h"

namespace reg {
namespace {

// Every root other than HKEY_LOCAL_MACHINE is taken as the current-user hive.
std::string HiveName(HKEY root) {
    return root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

} // namespace

// CloseKey ends the store's transaction, which may throw; an exception leaving a destructor would
// end the program, so it becomes a warning.
TRegistry::~TRegistry() {
    try {
        CloseKey();
    } catch (const std::exception& error) {
        StandardError().Warn(error.what());
    }
}

// On true the store's transaction stays open until CloseKey; on false it has already been ended.
// The key opened before is closed either way.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    CloseKey();
    std::string relative = key;
    while (!relative.empty() && relative.front() == '\\')
        relative.erase(0, 1);
    // With HKEY_LOCAL_MACHINE as root, "\Software\App" gives "HKEY_LOCAL_MACHINE\Software\App",
    // and an empty key gives the hive itself.
    const std::string path = HiveName(RootKey) + (relative.empty() ? "" : "\\" + relative);
    TRegistryData& data = FStore.Begin();
    bool changed = false;
    if (!data.Find(path)) {
        if (!canCreate || !FStore.Writable()) {
            FStore.End(false);
            return false;
        }
        data.Create(path);
        changed = true;
    }
    FData = &data;
    FPath = path;
    // A key just created counts as a change, so it is reported to the store even if no value is
    // written to it.
    FChanged = changed;
    return true;
}

void TRegistry::CloseKey() {
    if (!FData)
        return;
    // The members are reset before End, so that if End throws, a later CloseKey or the destructor
    // does not end the same transaction twice.
    FData = nullptr;
    FPath.clear();
    const bool changed = FChanged;
    FChanged = false;
    FStore.End(changed);
}

// The result points into the store's data, so use it before the next write or CloseKey.
const TRegValue* TRegistry::Find(const std::string& name) const {
    if (!FData)
        return nullptr;
    const TRegKey* key = FData->Find(FPath);
    return key ? key->Find(name) : nullptr;
}

bool TRegistry::ValueExists(const std::string& name) const {
    return Find(name) != nullptr;
}

TRegDataType TRegistry::GetDataType(const std::string& name) const {
    const TRegValue* value = Find(name);
    // A missing value and one of an unlisted type both give rdUnknown; ValueExists tells them
    // apart.
    if (!value)
        return rdUnknown;
    switch (value->Type) {
    case REG_SZ:
        return rdString;
    case REG_EXPAND_SZ:
        return rdExpandString;
    case REG_DWORD:
        return rdInteger;
    case REG_BINARY:
        return rdBinary;
    default:
        return rdUnknown;
    }
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
    const TRegValue* value = Find(name);
    if (!value)
        throw ERegistryException("Registry value " + Quoted(name) + " does not exist");
    if (value->Type != REG_DWORD)
        throw ERegistryException("Registry value " + Quoted(name) + " is not an integer");
    // The 32 bits are reinterpreted as signed: dword:ffffffff reads as -1, which WriteInteger
    // stores in that same form.
    return static_cast<std::int32_t>(value->Number);
}

std::string TRegistry::ReadString(const std::string& name) const {
    const TRegValue* value = Find(name);
    // Unlike ReadInteger, a missing value or a closed key gives empty text, not an exception.
    if (!value)
        return {};
    if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ)
        throw ERegistryException("Registry value " + Quoted(name) + " is not a string");
    return value->Text;
}

void TRegistry::Write(const std::string& name, TRegValue value) {
    if (!FData)
        throw ERegistryException("Cannot write registry value " + Quoted(name) +
                                 ": its key could not be opened");
    if (!FStore.Writable())
        throw ERegistryException("Cannot write registry value " + Quoted(name) +
                                 ": the settings store is read-only");
    TRegKey* key = FData->Find(FPath);
    if (!key)
        key = &FData->Create(FPath);
    const TRegValue* old = key->Find(name);
    // Writing an equal value leaves FChanged as it was, so it alone causes no save.
    if (old && *old == value)
        return;
    key->Set(name, std::move(value));
    FChanged = true;
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
    Write(name, TRegValue::Dword(static_cast<std::uint32_t>(value)));
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    Write(name, TRegValue::String(value));
}

} // namespace reg
