#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// Lays out a scope image with its resource table at offset 0: the 12-byte table, the 12-byte entries, then
// every entry's record in entry order.
class ResourceImageBuilder {
public:
    // An entry whose record holds the given bytes.
    ResourceImageBuilder& Add(int16_t typeCode, std::vector<uint8_t> record) {
        entries_.push_back({typeCode, std::nullopt, std::move(record)});
        return *this;
    }

    // An entry whose record is a single u32 value.
    ResourceImageBuilder& AddValue(int16_t typeCode, uint32_t value) {
        std::vector<uint8_t> record(4);
        std::memcpy(record.data(), &value, 4);
        return Add(typeCode, std::move(record));
    }

    // An entry with a stored record offset of our choosing (which may lie outside the image).
    ResourceImageBuilder& AddAtOffset(int16_t typeCode, uint32_t offset) {
        entries_.push_back({typeCode, offset, {}});
        return *this;
    }

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> image(12 + 12 * entries_.size());
        Put32(image, 4, static_cast<uint32_t>(entries_.size()));
        Put32(image, 8, 12);
        for (size_t index = 0; index < entries_.size(); ++index) {
            const Entry& entry = entries_[index];
            const size_t at = 12 + 12 * index;
            Put32(image, at, entry.offset.value_or(static_cast<uint32_t>(image.size())));
            const auto type = static_cast<uint16_t>(entry.typeCode);
            image[at + 4] = static_cast<uint8_t>(type);
            image[at + 5] = static_cast<uint8_t>(type >> 8);
            image.insert(image.end(), entry.record.begin(), entry.record.end());
        }
        return image;
    }

    static void Put32(std::vector<uint8_t>& image, size_t at, uint32_t value) {
        std::memcpy(image.data() + at, &value, 4);
    }

private:
    struct Entry {
        int16_t typeCode;
        std::optional<uint32_t> offset;
        std::vector<uint8_t> record;
    };
    std::vector<Entry> entries_;
};
