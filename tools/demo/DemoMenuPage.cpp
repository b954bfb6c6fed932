/*
 * Lays out front-end menu pages as records whose entry numbers are known before the records exist.
 * ExtraList derives the numbers from the size of the list it appends to. AddMenuStrings makes the
 * texts first; AddMenuPage takes the reference to them, links the items by their future numbers
 * and adds the screen over them last. TimingCharacter stands apart and adds no records, only
 * returning a character with its durations.
 */
#include "tools/demo/DemoMenuPage.h"

#include "menu/items/MenuItemRecord.h"
#include "menu/screen/MenuScreenRecord.h"
#include "menu/strings/StringTableRecord.h"
#include "tools/archive/MenuRecords.h"

namespace demo {
namespace {

constexpr int32_t kPageLeft = 1200;
constexpr int32_t kLineSpacing = 300;

} // namespace

// The number is read before the push, which would raise it: with a first entry of 10 and three
// records in the list, the new one is 13.
archive::Reference ExtraList::Add(int16_t typeCode, archive::RecordBuilder record) {
    const archive::Reference reference{Next()};
    records_.push_back({typeCode, std::move(record)});
    return reference;
}

archive::Reference ExtraList::Reserve() {
    return Add(0, archive::RecordBuilder());
}

// Replaces the record in place, so later entries keep their numbers; at() throws for an entry
// outside the list. Until this is called a reserved entry has type 0 and an empty record.
void ExtraList::Fill(archive::Reference reserved, int16_t typeCode, archive::RecordBuilder record) {
    records_.at(reserved.index - firstEntry_) = {typeCode, std::move(record)};
}

archive::Reference AddMenuStrings(ExtraList& list, const std::vector<std::string>& english,
                                  const std::vector<std::string>& german) {
    const archive::Reference first = list.Add(StringTableTypeId, archive::StringTableRecord(english));
    const archive::Reference second = list.Add(StringTableTypeId, archive::StringTableRecord(german));
    return list.Add(LocalizedStringTableTypeId, archive::LocalizedStringTableRecord(0, {first, second}));
}

MenuPage AddMenuPage(ExtraList& list, archive::Reference strings, const std::vector<PageLine>& lines,
                     int32_t top, archive::Reference font) {
    MenuPage page;
    const uint16_t first = list.Next();
    std::vector<size_t> selectable;
    for (size_t line = 0; line < lines.size(); ++line) {
        if (lines[line].id) {
            selectable.push_back(line);
        }
    }
    // Right only while the loop below adds exactly one record for each line, headings included,
    // and nothing else in between.
    const auto entryOf = [first](size_t line) {
        return archive::Reference{static_cast<uint16_t>(first + line)};
    };
    for (size_t line = 0; line < lines.size(); ++line) {
        const PageLine& text = lines[line];
        archive::NavigatableFields item;
        item.item.id = text.id.value_or(-1);
        item.item.x = kPageLeft;
        item.item.y = top + static_cast<int32_t>(line) * kLineSpacing;
        item.listeners = text.listeners;
        item.promptFont = font;
        item.promptStrings = strings;
        for (size_t k = 0; k < selectable.size(); ++k) {
            if (selectable[k] != line) {
                continue;
            }
            item.item.focused = k == 0 ? 1 : 0;
            if (k > 0) {
                item.neighbours[NavUp] = entryOf(selectable[k - 1]);
            }
            if (k + 1 < selectable.size()) {
                item.neighbours[NavDown] = entryOf(selectable[k + 1]);
            }
        }
        if (text.sprite) {
            archive::MenuSpriteFields sprite;
            sprite.sprite = *text.sprite;
            sprite.frameCount = 1;
            sprite.strings = strings;
            page.items.push_back(list.Add(MenuSpriteTypeId, archive::MenuSpriteRecord(item, sprite)));
        } else {
            archive::MenuTextFields fields;
            fields.stringIndex = text.stringIndex;
            fields.font = font;
            fields.strings = strings;
            fields.blink = item.item.focused;
            page.items.push_back(list.Add(MenuTextTypeId, archive::MenuTextRecord(item, fields)));
        }
    }
    archive::MenuScreenFields screen;
    screen.width = 4000;
    screen.height = 3000;
    screen.items = page.items;
    page.screen = list.Add(MenuScreenTypeId, archive::MenuScreenRecord(screen));
    return page;
}

archive::CharacterData TimingCharacter(size_t sets, const std::vector<std::pair<size_t, float>>& durations,
                                       float defaultSeconds) {
    archive::CharacterData character;
    for (size_t set = 0; set < sets; ++set) {
        archive::PartSetData data;
        data.flags = 1;
        data.duration = defaultSeconds;
        // An index past the last set is ignored, and of two durations for the same set the later
        // one wins.
        for (const auto& [index, seconds] : durations) {
            if (index == set) {
                data.duration = seconds;
            }
        }
        character.sets.push_back(data);
    }
    return character;
}

} // namespace demo
