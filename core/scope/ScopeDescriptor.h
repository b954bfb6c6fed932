#pragma once

#include "core/resource/ResourceObject.h"
#include "core/scope/ScopeDescriptorRecord.h"

#include <cstdint>
#include <string>

class IRVLocation;

// Names a scope: a stream location and the byte offset of the scope's stream in it.
class IScopeDescriptor {
public:
    virtual ~IScopeDescriptor() = default;
    virtual int16_t GetShort1() = 0;
    virtual int16_t GetShort2() = 0;
    // The location opened for the descriptor's file name; null when the file does not exist.
    virtual IRVLocation* GetLocation() = 0;
    virtual uint32_t GetScopeId() = 0;
};

// Resource type 4000 (layout in ScopeDescriptorRecord.h). Linking opens the location
// through the device control; the location is never closed by the descriptor.
class CScopeDescriptor final : public CResourceObject, public IScopeDescriptor {
public:
    // The descriptor of the record, or null with the reason when the record or its name does not fit the
    // image.
    static CScopeDescriptor* Build(const ResourceConstruction& construction, std::string& error);

    CScopeDescriptor(int16_t short1, int16_t short2, std::string name, uint32_t scopeId)
        : short1_(short1), short2_(short2), name_(std::move(name)), scopeId_(scopeId) {}

    void Link(const ResourceConstruction& construction) override;

    int16_t GetShort1() override { return short1_; }
    int16_t GetShort2() override { return short2_; }
    IRVLocation* GetLocation() override { return location_; }
    uint32_t GetScopeId() override { return scopeId_; }
    const std::string& GetName() const { return name_; }

private:
    int16_t short1_;
    int16_t short2_;
    std::string name_;
    uint32_t scopeId_;
    IRVLocation* location_ = nullptr;
};
