#pragma once

#include "foundation/util/ConfigNameMap.h"
#include "foundation/util/ConfigValue.h"

#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

class CKNBinaryBuffer;
class ConfigBinarySink;
class ConfigBinarySource;

// A named group of the configuration tree: owned subgroups and values, each kept in byte order of their
// names and found by name ignoring case. A name holding '/' or '\' is a path of subgroups; for the value
// operations its last component names the value.
class CKNConfigGroup {
public:
    using SubgroupMap = std::map<std::string, std::unique_ptr<CKNConfigGroup>>;
    using ValueMap = std::map<std::string, CKNConfigValue>;

    // Deepest nesting of groups and lists below a root that the text and binary readers accept.
    static constexpr int kMaxDepth = 64;

    CKNConfigGroup();
    // Copies the subgroups and values, not the name.
    CKNConfigGroup(const CKNConfigGroup& other);
    CKNConfigGroup& operator=(const CKNConfigGroup& other);
    ~CKNConfigGroup();

    void Clear();
    void ClearSubgroups();
    bool IsEmpty() const;

    const std::string& GetName() const { return name_; }
    CKNConfigGroup* GetParent() const { return parent_; }
    // Takes the name, entering the group under it in its parent. False, keeping the old name, when
    // another subgroup of the parent already has that name ignoring case.
    bool SetName(const char* name);
    // The names from just below the root down to this group, joined with "/".
    std::string GetPath() const;

    CKNConfigGroup* FindSubgroup(const char* nameOrPath);
    const CKNConfigGroup* FindSubgroup(const char* nameOrPath) const;
    // Creates every missing group along the path.
    CKNConfigGroup* GetOrCreateSubgroup(const char* nameOrPath);
    void DeleteSubgroup(const char* nameOrPath);
    // Removes this group from its parent and deletes it; a group without a parent is left alone.
    void Delete();
    // Clears, then copies g's subgroups and values; the name is kept. g may be this group or inside it.
    void CopyFrom(const CKNConfigGroup& g);

    bool HasValue(const char* nameOrPath) const;
    // A copy of the value, or of defaultValue when it or a group of its path is missing.
    CKNConfigValue GetValue(const char* nameOrPath,
                            const CKNConfigValue& defaultValue = CKNConfigValue()) const;
    // Creates the missing groups of the path; assigns an existing value of that name ignoring case,
    // otherwise enters a new one under the name as written.
    bool SetValue(const char* nameOrPath, const CKNConfigValue& v);
    void RemoveValue(const char* nameOrPath);

    std::size_t GetSubgroupCount() const { return subgroups_.Size(); }
    std::size_t GetValueCount() const { return values_.Size(); }
    const SubgroupMap& GetSubgroups() const { return subgroups_.Entries(); }
    const ValueMap& GetValues() const { return values_.Entries(); }

    // Binary form: "g_", name, subgroups and values in name order.
    bool WriteBinary(std::FILE* file) const;
    bool WriteBinary(CKNBinaryBuffer& buffer) const;
    // Reads the binary form into this group, taking its name; false on malformed or truncated input,
    // including names repeated ignoring case.
    bool ReadBinary(std::FILE* file);
    bool ReadBinary(CKNBinaryBuffer& buffer);
    bool SaveBinaryFile(const char* path) const;
    bool LoadBinaryFile(const char* path);

    // Clears, then parses configuration text; on failure error holds "<message> at line <n>".
    bool ParseText(const char* text, std::string& error);
    // The buffer's bytes up to the first zero, if any, as text.
    bool ParseText(const CKNBinaryBuffer& buffer, std::string& error);

private:
    friend class CKNConfigValue;

    const CKNConfigGroup* FindChild(const std::string& name) const;
    CKNConfigGroup* GetOrCreateChild(const std::string& name);
    // The group that holds the value named by the last component of the path.
    const CKNConfigGroup* FindValueGroup(const char* path, std::string& valueName) const;

    bool WriteTo(ConfigBinarySink& sink) const;
    bool ReadFrom(ConfigBinarySource& source, int depth);

    std::string name_;
    CKNConfigGroup* parent_ = nullptr;
    ConfigNameMap<std::unique_ptr<CKNConfigGroup>> subgroups_;
    ConfigNameMap<CKNConfigValue> values_;
};
