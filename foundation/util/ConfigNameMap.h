#pragma once

#include "foundation/util/StringUtil.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>

// Entries ordered by plain byte comparison of their names and found by name ignoring case. Names are
// unique ignoring case; an index of the lower-case names keeps lookups logarithmic.
template <typename T>
class ConfigNameMap {
public:
    using Map = std::map<std::string, T>;

    ConfigNameMap() = default;
    ConfigNameMap(const ConfigNameMap&) = delete;
    ConfigNameMap& operator=(const ConfigNameMap&) = delete;
    // Moving keeps the index valid: map nodes move with their container.
    ConfigNameMap(ConfigNameMap&&) = default;
    ConfigNameMap& operator=(ConfigNameMap&&) = default;

    const Map& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }

    T* Find(const std::string& name) {
        auto it = folded_.find(Fold(name));
        return it == folded_.end() ? nullptr : &it->second->second;
    }
    const T* Find(const std::string& name) const {
        auto it = folded_.find(Fold(name));
        return it == folded_.end() ? nullptr : &it->second->second;
    }

    // Enters value under name as written; no entry of that name ignoring case may exist.
    T& Add(const std::string& name, T value) {
        auto entry = entries_.emplace(name, std::move(value)).first;
        folded_.emplace(Fold(name), entry);
        return entry->second;
    }

    // Enters an existing entry under a new name; no other entry may have that name ignoring case.
    void Rename(const std::string& oldName, const std::string& newName) {
        auto it = folded_.find(Fold(oldName));
        if (it == folded_.end()) {
            return;
        }
        auto node = entries_.extract(it->second);
        folded_.erase(it);
        node.key() = newName;
        auto entry = entries_.insert(std::move(node)).position;
        folded_.emplace(Fold(newName), entry);
    }

    void Remove(const std::string& name) {
        auto it = folded_.find(Fold(name));
        if (it == folded_.end()) {
            return;
        }
        auto entry = it->second;
        folded_.erase(it);
        entries_.erase(entry);
    }

    void Clear() {
        folded_.clear();
        entries_.clear();
    }

private:
    static std::string Fold(std::string name) {
        StringToLower(name);
        return name;
    }

    Map entries_;
    std::map<std::string, typename Map::iterator> folded_;
};
