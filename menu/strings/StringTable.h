#pragma once

#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>
#include <vector>

// One list of strings in one language. Strings live in the scope image.
class IStringTable {
public:
    virtual ~IStringTable() = default;
    // The string, or null for an index outside the table.
    virtual const char* GetString(int32_t index) = 0;
    virtual int32_t GetCount() = 0;
};

// Resource type 6006: {u32, i32 count, u16 array offset, u16 array count}; the array holds the offsets of
// NUL-terminated strings, all from the record start.
class CStringTable final : public CResourceObject, public IStringTable {
public:
    // Null with the reason when the record, its array or one of its strings does not fit the image.
    static CStringTable* Build(const ResourceConstruction& construction, std::string& error);

    CStringTable(int32_t count, std::vector<const char*> strings)
        : count_(count), strings_(std::move(strings)) {}

    const char* GetString(int32_t index) override;
    int32_t GetCount() override { return count_; }

private:
    int32_t count_;
    std::vector<const char*> strings_;
};

// Resource type 6007: one string table per language, answering in its current language. Languages without
// a table, and numbers outside the languages, give null strings and a count of 0.
class CLocalizedStringTable final : public CResourceObject {
public:
    // Null with the reason when the record or its language array does not fit the image.
    static CLocalizedStringTable* Build(const ResourceConstruction& construction, std::string& error);

    CLocalizedStringTable(int32_t language, int32_t languageCount, std::vector<uint32_t> references)
        : language_(language), languageCount_(languageCount), references_(std::move(references)) {}

    // Resolves the nonzero language references.
    void Link(const ResourceConstruction& construction) override;

    const char* GetStringForLanguage(int32_t index, int32_t language);
    const char* GetString(int32_t index) { return GetStringForLanguage(index, language_); }
    int32_t GetCount();
    // Ignored unless 0 <= language < the language count.
    void SetLanguage(int32_t language);
    int32_t GetLanguage() const { return language_; }

private:
    IStringTable* TableOf(int32_t language) const;

    int32_t language_;
    int32_t languageCount_;
    std::vector<uint32_t> references_;
    std::vector<IStringTable*> tables_;
};
