#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// Registry value type numbers.
inline constexpr std::uint32_t kRegistryString = 1;
inline constexpr std::uint32_t kRegistryExpandString = 2;
inline constexpr std::uint32_t kRegistryBinary = 3;
inline constexpr std::uint32_t kRegistryDword = 4;
inline constexpr std::uint32_t kRegistryMultiString = 7;

struct RegistryValue {
    std::uint32_t type = 0;
    // String types hold UTF-8 bytes with their terminating zero; a DWORD is 4 little-endian bytes.
    std::vector<std::uint8_t> data;
};

// An open key; 0 is no key. A handle stays valid until closed, but its operations fail once the key is
// deleted or another registry is installed.
using RegistryKeyHandle = std::uint64_t;

struct RegistryKeyInfo {
    std::size_t subkeyCount = 0;
    std::size_t valueCount = 0;
};

// Our stand-in for the Windows registry: an in-memory tree loaded from a registry export file and never
// written back. Key and value names match without regard to case. Subkey paths are '\'-separated below a
// root; the empty path names the root itself. Used from the game thread only.
class Registry {
public:
    // Windows limits on key names.
    static constexpr std::size_t kMaxKeyNameLength = 255;
    static constexpr std::size_t kMaxKeyDepth = 512;
    static constexpr std::size_t kMaxValueNameLength = 16383;
    static constexpr std::size_t kMaxFileSize = std::size_t{16} << 20;

    Registry();
    Registry(Registry&&) noexcept;
    Registry& operator=(Registry&&) noexcept;
    ~Registry();

    RegistryKeyHandle OpenKey(RegistryRoot root, std::string_view subkey);
    // Opens the key, creating it and every missing key above it.
    RegistryKeyHandle CreateKey(RegistryRoot root, std::string_view subkey);
    void CloseKey(RegistryKeyHandle key);
    std::optional<RegistryKeyInfo> QueryKeyInfo(RegistryKeyHandle key) const;
    // Deletes a key without subkeys, with its values; a root stays.
    bool DeleteKey(RegistryRoot root, std::string_view subkey);
    // Deletes a key with everything below it; a root stays.
    bool DeleteTree(RegistryRoot root, std::string_view subkey);

    // The value, or null; the pointer lives until the key or value next changes.
    const RegistryValue* QueryValue(RegistryKeyHandle key, std::string_view name) const;
    bool SetValue(RegistryKeyHandle key, std::string_view name, RegistryValue value);
    bool DeleteValue(RegistryKeyHandle key, std::string_view name);

    // A registry export file ("REGEDIT4" or "Windows Registry Editor Version 5.00", UTF-8 or UTF-16LE).
    // Unusable lines are skipped with a trace line each; a file without the header, or of another encoding,
    // gives an empty registry.
    static Registry Parse(std::string_view bytes);
    // The same; refusal says why, when the whole file was refused.
    static Registry Parse(std::string_view bytes, std::string& refusal);
    // A missing file is an empty registry; so is one that cannot be read, exceeds kMaxFileSize or is refused
    // whole. problem then says what happened ("... not found", "... is not a registry export file" ...).
    static Registry LoadFile(const std::filesystem::path& path, std::string& problem);
    // VARN5_REGISTRY when set, else "registry.reg" in the current folder.
    static std::filesystem::path DefaultPath();

    // The process-wide registry, loaded from DefaultPath() on first use after start or Reset().
    static Registry& Current();
    static void Install(Registry registry);
    static void Reset();

private:
    struct Key;
    struct State;
    Key* FindKey(RegistryKeyHandle key) const;
    std::unique_ptr<State> state_;
};

} // namespace platform
