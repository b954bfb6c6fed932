/*
 * Builds string tables from records and looks strings up by index and language. A plain table
 * keeps pointers into the image instead of copies, so the image must outlive it. A localized table
 * is built with references only and gets its tables in Link; until then its lookups give null and
 * its count is 0.
 */
#include "menu/strings/StringTable.h"

#include "core/resource/Resolve.h"
#include "menu/strings/RecordString.h"
#include "menu/strings/StringTableRecord.h"

CStringTable* CStringTable::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView& record = construction.record;
    if (!record.Has(0, kStringTableRecordSize)) {
        error = "string table record does not fit the image";
        return nullptr;
    }
    if (record.U32(kStringTableArrayOffset) == 0) {
        // With no array the record's own count is still reported by GetCount, while GetString
        // gives null for every index.
        return construction.arena->New<CStringTable>(record.I32(kStringTableCountOffset),
                                                     std::vector<const char*>());
    }
    const size_t array = record.U16(kStringTableArrayOffset);
    const uint16_t count = record.U16(kStringTableArrayCountOffset);
    if (!record.Has(array, size_t{4} * count)) {
        error = "string array does not fit the image";
        return nullptr;
    }
    std::vector<const char*> strings(count);
    for (size_t i = 0; i < count; ++i) {
        // One string without a terminator refuses the whole table, so GetString can hand out a
        // stored pointer after checking the index alone.
        strings[i] = StringInRecord(record, record.U32(array + 4 * i));
        if (!strings[i]) {
            error = "string " + std::to_string(i) + " does not end inside the image";
            return nullptr;
        }
    }
    return construction.arena->New<CStringTable>(count, std::move(strings));
}

const char* CStringTable::GetString(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < strings_.size() ? strings_[static_cast<size_t>(index)]
                                                                      : nullptr;
}

CLocalizedStringTable* CLocalizedStringTable::Build(const ResourceConstruction& construction,
                                                    std::string& error) {
    const ByteView& record = construction.record;
    if (!record.Has(0, kLocalizedTableRecordSize)) {
        error = "localized string table record does not fit the image";
        return nullptr;
    }
    const int32_t language = record.I32(kLocalizedLanguageOffset);
    if (record.U32(kLocalizedArrayOffset) == 0) {
        // The language count comes from the record although there are no tables, so SetLanguage
        // can accept a number whose lookups still give null.
        return construction.arena->New<CLocalizedStringTable>(language, record.I32(kLocalizedCountOffset),
                                                              std::vector<uint32_t>());
    }
    const size_t array = record.U16(kLocalizedArrayOffset);
    const int16_t stored = record.I16(kLocalizedArrayCountOffset);
    // A negative count reads no references but is passed on as the language count: with -1 the
    // table has no languages and SetLanguage refuses every number.
    const size_t count = stored > 0 ? static_cast<size_t>(stored) : 0;
    if (!record.Has(array, 4 * count)) {
        error = "language array does not fit the image";
        return nullptr;
    }
    std::vector<uint32_t> references(count);
    for (size_t i = 0; i < count; ++i) {
        references[i] = record.U32(array + 4 * i);
    }
    return construction.arena->New<CLocalizedStringTable>(language, stored, std::move(references));
}

void CLocalizedStringTable::Link(const ResourceConstruction& construction) {
    // Sized like the references, so that a position remains the language number. With references
    // {0, r}, language 0 keeps a null table and language 1 gets the one r resolves to.
    tables_.assign(references_.size(), nullptr);
    for (size_t i = 0; i < references_.size(); ++i) {
        if (references_[i] != 0) {
            tables_[i] = ResolveAs<IStringTable>(construction.resolver, references_[i], "string table");
        }
    }
}

IStringTable* CLocalizedStringTable::TableOf(int32_t language) const {
    return language >= 0 && static_cast<size_t>(language) < tables_.size()
               ? tables_[static_cast<size_t>(language)]
               : nullptr;
}

const char* CLocalizedStringTable::GetStringForLanguage(int32_t index, int32_t language) {
    IStringTable* table = TableOf(language);
    return table ? table->GetString(index) : nullptr;
}

int32_t CLocalizedStringTable::GetCount() {
    IStringTable* table = TableOf(language_);
    return table ? table->GetCount() : 0;
}

void CLocalizedStringTable::SetLanguage(int32_t language) {
    if (language >= 0 && language < languageCount_) {
        language_ = language;
    }
}
