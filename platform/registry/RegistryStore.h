// Where the registry lives: every open-to-close of a key is one transaction on a store.
#pragma once

#include "platform/registry/RegistryData.h"

namespace reg {

class IRegistryStore {
public:
    virtual ~IRegistryStore() = default;
    // Starts a transaction and returns the current content. Transactions may nest; the
    // outermost one decides when the content is read again and written back.
    virtual TRegistryData& Begin() = 0;
    // Ends a transaction; `changed` says whether it altered the content. Raises
    // ERegistryException when the content cannot be written back.
    virtual void End(bool changed) = 0;
    // Whether keys may be created and values written, as with the rights of the store's owner.
    virtual bool Writable() const = 0;
};

// A store in memory, for tests.
class TMemoryRegistryStore : public IRegistryStore {
public:
    TRegistryData Data;
    int Commits = 0; // outermost transactions that changed something

    TRegistryData& Begin() override {
        ++FDepth;
        return Data;
    }
    void End(bool changed) override {
        FChanged |= changed;
        if (--FDepth == 0 && FChanged) {
            ++Commits;
            FChanged = false;
        }
    }
    bool Writable() const override { return true; }

private:
    int FDepth = 0;
    bool FChanged = false;
};

// Another store seen without the right to change it: keys and values can be read, nothing can
// be created or written.
class TReadOnlyRegistryStore : public IRegistryStore {
public:
    explicit TReadOnlyRegistryStore(IRegistryStore& store) : FStore(store) {}
    TRegistryData& Begin() override { return FStore.Begin(); }
    void End(bool) override { FStore.End(false); }
    bool Writable() const override { return false; }

private:
    IRegistryStore& FStore;
};

} // namespace reg
