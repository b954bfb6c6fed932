/*
 * Keeps a tree of named groups and values and moves it to and from a binary form, and fills it
 * from text. Paths are split at either slash and walked one component at a time; lookups stop at
 * the first missing group, while GetOrCreateSubgroup and SetValue make it. A parent owns its
 * children through subgroups_, keyed by name, and each child points back through parent_, so the
 * key, name_ and parent_ must be kept in step. WriteTo and ReadFrom recurse over the same layout,
 * and a change to one needs the same change in the other.
 */
#include "foundation/util/ConfigGroup.h"

#include "foundation/util/BinaryBuffer.h"
#include "foundation/util/ConfigBinary.h"
#include "foundation/util/ConfigParser.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr char kGroupMarker[2] = {'g', '_'};
constexpr char kValueMarker[2] = {'v', '_'};

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::vector<std::string> SplitPath(const char* path) {
    // Starts with one component, so the result is never empty and callers may take back(). "a/b"
    // gives a and b, "/a" gives an empty name and a, and an empty path gives one empty name.
    std::vector<std::string> components(1);
    for (const char* p = path; *p != '\0'; ++p) {
        if (IsSeparator(*p)) {
            components.emplace_back();
        } else {
            components.back() += *p;
        }
    }
    return components;
}

bool WriteName(ConfigBinarySink& sink, const std::string& name) {
    return sink.Write(name.c_str(), static_cast<std::uint32_t>(name.size() + 1));
}

bool ReadMarker(ConfigBinarySource& source, const char (&marker)[2]) {
    char read[2] = {};
    return source.Read(read, sizeof read) && std::memcmp(read, marker, sizeof read) == 0;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

CKNConfigGroup::CKNConfigGroup() = default;

CKNConfigGroup::CKNConfigGroup(const CKNConfigGroup& other) {
    CopyFrom(other);
}

CKNConfigGroup& CKNConfigGroup::operator=(const CKNConfigGroup& other) {
    CopyFrom(other);
    return *this;
}

CKNConfigGroup::~CKNConfigGroup() {
    Clear();
}

void CKNConfigGroup::Clear() {
    subgroups_.Clear();
    values_.Clear();
}

void CKNConfigGroup::ClearSubgroups() {
    subgroups_.Clear();
}

bool CKNConfigGroup::IsEmpty() const {
    return subgroups_.Size() == 0 && values_.Size() == 0;
}

bool CKNConfigGroup::SetName(const char* name) {
    std::string newName = name;
    // The name may find this very group, as when only its case changes; another group under that
    // name refuses the change. The parent's key is renamed along with name_, because Delete
    // removes the group by name_.
    if (parent_ != nullptr) {
        const auto* taken = parent_->subgroups_.Find(newName);
        if (taken != nullptr && taken->get() != this) {
            return false;
        }
        parent_->subgroups_.Rename(name_, newName);
    }
    name_ = std::move(newName);
    return true;
}

std::string CKNConfigGroup::GetPath() const {
    std::vector<const std::string*> names;
    // Climbs from the group towards the root; the names are then joined in reverse. The root has
    // no parent and adds no name, so its own path is empty and a grandchild gives
    // "child/grandchild".
    for (const CKNConfigGroup* g = this; g->parent_ != nullptr; g = g->parent_) {
        names.push_back(&g->name_);
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) {
            path += '/';
        }
        path += **it;
    }
    return path;
}

const CKNConfigGroup* CKNConfigGroup::FindChild(const std::string& name) const {
    const auto* child = subgroups_.Find(name);
    return child != nullptr ? child->get() : nullptr;
}

CKNConfigGroup* CKNConfigGroup::GetOrCreateChild(const std::string& name) {
    if (auto* child = subgroups_.Find(name)) {
        return child->get();
    }
    auto child = std::make_unique<CKNConfigGroup>();
    child->name_ = name;
    child->parent_ = this;
    return subgroups_.Add(name, std::move(child)).get();
}

const CKNConfigGroup* CKNConfigGroup::FindSubgroup(const char* nameOrPath) const {
    const CKNConfigGroup* group = this;
    for (const std::string& component : SplitPath(nameOrPath)) {
        group = group->FindChild(component);
        if (group == nullptr) {
            return nullptr;
        }
    }
    return group;
}

CKNConfigGroup* CKNConfigGroup::FindSubgroup(const char* nameOrPath) {
    // as_const picks the const overload; without it the function would call itself without end.
    // The cast back is allowed because this object is not const here.
    return const_cast<CKNConfigGroup*>(std::as_const(*this).FindSubgroup(nameOrPath));
}

CKNConfigGroup* CKNConfigGroup::GetOrCreateSubgroup(const char* nameOrPath) {
    CKNConfigGroup* group = this;
    for (const std::string& component : SplitPath(nameOrPath)) {
        group = group->GetOrCreateChild(component);
    }
    return group;
}

void CKNConfigGroup::DeleteSubgroup(const char* nameOrPath) {
    if (CKNConfigGroup* group = FindSubgroup(nameOrPath)) {
        group->Delete();
    }
}

void CKNConfigGroup::Delete() {
    // A root has no owner to remove it and is left as it is. Otherwise the object is gone after
    // the call, so no member may be touched and pointers to it are dead.
    if (parent_ != nullptr) {
        parent_->subgroups_.Remove(name_); // deletes this group
    }
}

void CKNConfigGroup::CopyFrom(const CKNConfigGroup& g) {
    // Copy before clearing: g may be this group or lie inside it.
    ConfigNameMap<std::unique_ptr<CKNConfigGroup>> subgroups;
    for (const auto& [name, child] : g.GetSubgroups()) {
        // The copy constructor brings the content but neither name nor parent, so both are set
        // here; deeper levels are handled by the same call.
        auto copy = std::make_unique<CKNConfigGroup>(*child);
        copy->name_ = name;
        copy->parent_ = this;
        subgroups.Add(name, std::move(copy));
    }
    ConfigNameMap<CKNConfigValue> values;
    for (const auto& [name, value] : g.GetValues()) {
        values.Add(name, value);
    }
    // The old children die here, with g among them if it lay below this group, so nothing may read
    // g from this point on.
    subgroups_ = std::move(subgroups);
    values_ = std::move(values);
}

const CKNConfigGroup* CKNConfigGroup::FindValueGroup(const char* path, std::string& valueName) const {
    std::vector<std::string> components = SplitPath(path);
    // The last component names the value and the others the groups: "a/b/c" looks for c in b under
    // a, and a plain name stays in this group. valueName is set even when null is returned.
    valueName = std::move(components.back());
    components.pop_back();
    const CKNConfigGroup* group = this;
    for (const std::string& component : components) {
        group = group->FindChild(component);
        if (group == nullptr) {
            return nullptr;
        }
    }
    return group;
}

bool CKNConfigGroup::HasValue(const char* nameOrPath) const {
    std::string name;
    const CKNConfigGroup* group = FindValueGroup(nameOrPath, name);
    return group != nullptr && group->values_.Find(name) != nullptr;
}

CKNConfigValue CKNConfigGroup::GetValue(const char* nameOrPath, const CKNConfigValue& defaultValue) const {
    std::string name;
    const CKNConfigGroup* group = FindValueGroup(nameOrPath, name);
    const CKNConfigValue* value = group != nullptr ? group->values_.Find(name) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

bool CKNConfigGroup::SetValue(const char* nameOrPath, const CKNConfigValue& v) {
    std::vector<std::string> components = SplitPath(nameOrPath);
    const std::string name = std::move(components.back());
    components.pop_back();
    CKNConfigGroup* group = this;
    // Missing groups along the path are created, unlike in GetValue and RemoveValue.
    for (const std::string& component : components) {
        group = group->GetOrCreateChild(component);
    }
    if (CKNConfigValue* existing = group->values_.Find(name)) {
        existing->Assign(v);
    } else {
        group->values_.Add(name, v);
    }
    return true;
}

void CKNConfigGroup::RemoveValue(const char* nameOrPath) {
    std::string name;
    if (const CKNConfigGroup* group = FindValueGroup(nameOrPath, name)) {
        const_cast<CKNConfigGroup*>(group)->values_.Remove(name);
    }
}

bool CKNConfigGroup::WriteBinary(std::FILE* file) const {
    ConfigFileSink sink(file);
    return WriteTo(sink);
}

bool CKNConfigGroup::WriteBinary(CKNBinaryBuffer& buffer) const {
    ConfigBufferSink sink(buffer);
    return WriteTo(sink);
}

bool CKNConfigGroup::ReadBinary(std::FILE* file) {
    ConfigFileSource source(file);
    return ReadFrom(source, 0);
}

bool CKNConfigGroup::ReadBinary(CKNBinaryBuffer& buffer) {
    ConfigBufferSource source(buffer);
    return ReadFrom(source, 0);
}

bool CKNConfigGroup::SaveBinaryFile(const char* path) const {
    FilePtr file(std::fopen(path, "wb"));
    if (!file) {
        return false;
    }
    const bool written = WriteBinary(file.get());
    return std::fclose(file.release()) == 0 && written;
}

bool CKNConfigGroup::LoadBinaryFile(const char* path) {
    // Cleared before the open, so a missing file leaves an empty group. ReadFrom adds to what is
    // there and refuses names already present, so old content could make a reload fail.
    Clear();
    FilePtr file(std::fopen(path, "rb"));
    return file && ReadBinary(file.get());
}

bool CKNConfigGroup::ParseText(const char* text, std::string& error) {
    CKNConfigParser parser(text, *this);
    if (parser.Parse()) {
        return true;
    }
    error = parser.GetError();
    return false;
}

bool CKNConfigGroup::ParseText(const CKNBinaryBuffer& buffer, std::string& error) {
    const auto* bytes = reinterpret_cast<const char*>(buffer.GetBytes());
    std::string text;
    if (bytes != nullptr) {
        // The buffer need not end in a zero, so the text is copied up to the first zero or the end
        // of the content and gets its terminator from the string.
        const void* zero = std::memchr(bytes, 0, buffer.GetSize());
        text.assign(bytes, zero != nullptr ? static_cast<const char*>(zero) : bytes + buffer.GetSize());
    }
    return ParseText(text.c_str(), error);
}

bool CKNConfigGroup::WriteTo(ConfigBinarySink& sink) const {
    const auto subgroupCount = static_cast<std::uint32_t>(subgroups_.Size());
    // The layout is marker, name with its zero, subgroup count, subgroups, value count, values. An
    // empty group named "a" takes 2 + 2 + 4 + 4 = 12 bytes.
    if (!sink.Write(kGroupMarker, sizeof kGroupMarker) || !WriteName(sink, name_) ||
        !sink.Write(&subgroupCount, sizeof subgroupCount)) {
        return false;
    }
    for (const auto& [name, child] : GetSubgroups()) {
        if (!child->WriteTo(sink)) {
            return false;
        }
    }
    const auto valueCount = static_cast<std::uint32_t>(values_.Size());
    if (!sink.Write(&valueCount, sizeof valueCount)) {
        return false;
    }
    for (const auto& [name, value] : GetValues()) {
        if (!sink.Write(kValueMarker, sizeof kValueMarker) || !WriteName(sink, name) ||
            !value.WriteTo(sink)) {
            return false;
        }
    }
    return true;
}

// Names repeated ignoring case are refused: lookups could not tell them apart.
bool CKNConfigGroup::ReadFrom(ConfigBinarySource& source, int depth) {
    std::string name;
    // The depth limit stops deeply nested input from exhausting the stack. A child has no parent
    // yet at this point, so SetName cannot refuse its name; the Find that follows its reading does
    // that.
    if (depth > kMaxDepth || !ReadMarker(source, kGroupMarker) || !source.ReadName(name) ||
        !SetName(name.c_str())) {
        return false;
    }
    std::uint32_t subgroupCount = 0;
    if (!source.Read(&subgroupCount, sizeof subgroupCount)) {
        return false;
    }
    for (std::uint32_t i = 0; i < subgroupCount; ++i) {
        auto child = std::make_unique<CKNConfigGroup>();
        CKNConfigGroup* read = child.get();
        if (!read->ReadFrom(source, depth + 1) || subgroups_.Find(read->name_) != nullptr) {
            return false;
        }
        read->parent_ = this;
        subgroups_.Add(read->name_, std::move(child));
    }
    std::uint32_t valueCount = 0;
    if (!source.Read(&valueCount, sizeof valueCount)) {
        return false;
    }
    for (std::uint32_t i = 0; i < valueCount; ++i) {
        CKNConfigValue value;
        if (!ReadMarker(source, kValueMarker) || !source.ReadName(name) ||
            !value.ReadFrom(source, depth + 1) || values_.Find(name) != nullptr) {
            // A failure leaves the subgroups and values read so far in the group.
            return false;
        }
        values_.Add(name, std::move(value));
    }
    return true;
}
