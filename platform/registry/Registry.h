// TRegistry: the accessor through which the applet opens one key, reads and writes its typed
// values and closes it again; ERegistryException for what fails.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Exception.h"
#include "platform/registry/RegistryStore.h"

namespace reg {

enum HKEY : std::uint32_t {
    HKEY_CURRENT_USER = 0x80000001,
    HKEY_LOCAL_MACHINE = 0x80000002,
};

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
public:
    explicit TRegistry(IRegistryStore& store) : FStore(store) {}
    // Closes the open key; a failure to write it back goes to standard error.
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;

    // Opens a key by its path below RootKey, closing the one open before. A missing key is made
    // when canCreate is set and the store may be written; otherwise the answer is false.
    bool OpenKey(const std::string& key, bool canCreate);
    // Ends the transaction of the open key, writing the store back when something changed.
    void CloseKey();
    const std::string& CurrentPath() const { return FPath; }

    bool ValueExists(const std::string& name) const;
    TRegDataType GetDataType(const std::string& name) const;

    // A missing value or one of another type raises ERegistryException naming the value.
    std::int32_t ReadInteger(const std::string& name) const;
    bool ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }
    // A missing string reads as empty; one of another type raises.
    std::string ReadString(const std::string& name) const;

    // Without an open key, or on a store that may not be written, these raise naming the value.
    void WriteInteger(const std::string& name, std::int32_t value);
    void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
    void WriteString(const std::string& name, const std::string& value);

private:
    const TRegValue* Find(const std::string& name) const;
    void Write(const std::string& name, TRegValue value);

    IRegistryStore& FStore;
    TRegistryData* FData = nullptr; // set while a key is open
    std::string FPath;
    bool FChanged = false;
};

} // namespace reg
