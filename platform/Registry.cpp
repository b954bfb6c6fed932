/*
 * Keeps a tree of keys per Registry object and one process-wide instance. An open handle stands
 * for a root and an upper-case path, not for a Key; FindKey walks that path anew for each
 * operation. Deleting a key therefore leaves no stale pointer in the handle table: its handles
 * find nothing unless a key is created at the same path again. Names are turned to upper case
 * before they reach the maps, which compare plain bytes.
 */
#include "platform/Registry.h"

#include "platform/AsciiCase.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>

namespace platform {

// Subkeys are owned through pointers, so a Key stays at one address while others are added beside
// it. The original spelling of names is not kept.
struct Registry::Key {
    std::map<std::string, std::unique_ptr<Key>> subkeys; // by upper-case name
    std::map<std::string, RegistryValue> values;         // by upper-case name
};

namespace {

// One for each RegistryRoot enumerator, whose value is the index into roots; a new root needs a
// higher count.
constexpr std::size_t kRootCount = 5;

struct KeyPath {
    RegistryRoot root = RegistryRoot::LocalMachine;
    std::vector<std::string> components; // upper case
};

// Empty text gives an empty list, meaning the root, while nullopt means an unusable path.
// "Software\Game" gives SOFTWARE and GAME; a leading, trailing or doubled '\' makes an empty name
// and is refused.
std::optional<std::vector<std::string>> SplitKeyPath(std::string_view subkey) {
    std::vector<std::string> components;
    if (subkey.empty()) {
        return components;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = subkey.find('\\', start);
        const std::string_view name = subkey.substr(start, end == std::string_view::npos ? end : end - start);
        // The depth is checked before adding, so 512 components pass and a 513th is refused. Name
        // lengths count bytes.
        if (name.empty() || name.size() > Registry::kMaxKeyNameLength ||
            components.size() == Registry::kMaxKeyDepth) {
            return std::nullopt;
        }
        components.push_back(AsciiUpper(name));
        if (end == std::string_view::npos) {
            return components;
        }
        start = end + 1;
    }
}

// Handles are unique across every registry of the process, so a handle never opens a key of another one.
std::atomic<RegistryKeyHandle> nextHandle{1};

} // namespace

struct Registry::State {
    std::array<Key, kRootCount> roots;
    std::unordered_map<RegistryKeyHandle, KeyPath> open;

    Key& Root(RegistryRoot root) { return roots[static_cast<std::size_t>(root)]; }

    // Gives null at the first missing name unless create is set, which adds the key and goes on.
    // The components must already be upper case; an empty list gives the root.
    Key* Walk(RegistryRoot root, const std::vector<std::string>& components, bool create) {
        Key* key = &Root(root);
        for (const std::string& name : components) {
            auto found = key->subkeys.find(name);
            if (found == key->subkeys.end()) {
                if (!create) {
                    return nullptr;
                }
                found = key->subkeys.emplace(name, std::make_unique<Key>()).first;
            }
            key = found->second.get();
        }
        return key;
    }

    RegistryKeyHandle Open(RegistryRoot root, std::string_view subkey, bool create) {
        auto components = SplitKeyPath(subkey);
        // The whole path is checked before the walk, so an unusable one creates no keys.
        if (!components || Walk(root, *components, create) == nullptr) {
            return 0;
        }
        // Numbering starts at 1, leaving 0 for failure. Opening the same key twice gives two
        // handles, each closed on its own.
        const RegistryKeyHandle handle = nextHandle.fetch_add(1);
        open.emplace(handle, KeyPath{root, std::move(*components)});
        return handle;
    }

    bool Erase(RegistryRoot root, std::string_view subkey, bool onlyLeaf) {
        auto components = SplitKeyPath(subkey);
        if (!components || components->empty()) {
            return false;
        }
        // A copy, because pop_back destroys the string it comes from.
        const std::string name = components->back();
        components->pop_back();
        Key* parent = Walk(root, *components, false);
        if (parent == nullptr) {
            return false;
        }
        const auto found = parent->subkeys.find(name);
        if (found == parent->subkeys.end() || (onlyLeaf && !found->second->subkeys.empty())) {
            return false;
        }
        // Destroys everything below the key as well. Handles to those keys remain in open until
        // CloseKey.
        parent->subkeys.erase(found);
        return true;
    }
};

// These members are defined here because unique_ptr needs the complete State to destroy it. A
// moved-from Registry has no state and may only be assigned to or destroyed.
Registry::Registry() : state_(std::make_unique<State>()) {}
Registry::Registry(Registry&&) noexcept = default;
Registry& Registry::operator=(Registry&&) noexcept = default;
Registry::~Registry() = default;

Registry::Key* Registry::FindKey(RegistryKeyHandle key) const {
    const auto found = state_->open.find(key);
    if (found == state_->open.end()) {
        return nullptr;
    }
    return state_->Walk(found->second.root, found->second.components, false);
}

RegistryKeyHandle Registry::OpenKey(RegistryRoot root, std::string_view subkey) {
    return state_->Open(root, subkey, false);
}

RegistryKeyHandle Registry::CreateKey(RegistryRoot root, std::string_view subkey) {
    return state_->Open(root, subkey, true);
}

void Registry::CloseKey(RegistryKeyHandle key) {
    state_->open.erase(key);
}

std::optional<RegistryKeyInfo> Registry::QueryKeyInfo(RegistryKeyHandle key) const {
    const Key* found = FindKey(key);
    if (found == nullptr) {
        return std::nullopt;
    }
    // Counts direct subkeys only, not those further down.
    return RegistryKeyInfo{found->subkeys.size(), found->values.size()};
}

bool Registry::DeleteKey(RegistryRoot root, std::string_view subkey) {
    return state_->Erase(root, subkey, true);
}

bool Registry::DeleteTree(RegistryRoot root, std::string_view subkey) {
    return state_->Erase(root, subkey, false);
}

const RegistryValue* Registry::QueryValue(RegistryKeyHandle key, std::string_view name) const {
    const Key* found = FindKey(key);
    if (found == nullptr) {
        return nullptr;
    }
    const auto value = found->values.find(AsciiUpper(name));
    return value == found->values.end() ? nullptr : &value->second;
}

bool Registry::SetValue(RegistryKeyHandle key, std::string_view name, RegistryValue value) {
    Key* found = FindKey(key);
    if (found == nullptr || name.size() > kMaxValueNameLength) {
        return false;
    }
    found->values.insert_or_assign(AsciiUpper(name), std::move(value));
    return true;
}

bool Registry::DeleteValue(RegistryKeyHandle key, std::string_view name) {
    Key* found = FindKey(key);
    return found != nullptr && found->values.erase(AsciiUpper(name)) == 1;
}

std::filesystem::path Registry::DefaultPath() {
    // A variable set to empty text counts as unset.
    const char* path = std::getenv("VARN5_REGISTRY");
    return path != nullptr && *path != '\0' ? std::filesystem::path(path)
                                            : std::filesystem::path("registry.reg");
}

namespace {

// A local static is built on first use, so it does not depend on the order in which globals are
// initialised.
std::optional<Registry>& Installed() {
    static std::optional<Registry> registry;
    return registry;
}

} // namespace

Registry& Registry::Current() {
    if (!Installed()) {
        std::string problem;
        // LoadFile gives an empty registry when loading fails, so the optional is filled either
        // way and the file is not tried again before Reset(). The problem text is dropped here.
        Installed() = LoadFile(DefaultPath(), problem);
    }
    return *Installed();
}

void Registry::Install(Registry registry) {
    // The previous keys and handles go away with the old state. Handle numbers are not reused, so
    // old ones find nothing in the new registry.
    Installed() = std::move(registry);
}

void Registry::Reset() {
    // References obtained from Current() end here and must not be used afterwards.
    Installed().reset();
}

} // namespace platform
