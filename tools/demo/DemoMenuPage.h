#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/demo/DemoArchive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The front-end scenes' menu pages: records added one after another to a scene's extra records, and pages of
// items one under another drawn in the scene's font.
namespace demo {

// Records with the entries they take: a scene's extra records, from the first entry after the scene's
// visuals, or records of another image from the entry given.
class ExtraList {
public:
    explicit ExtraList(std::vector<ExtraRecord>& records, uint16_t firstEntry = kCharacterEntry + 1)
        : records_(records), firstEntry_(firstEntry) {}

    // The entry the next record takes.
    uint16_t Next() const { return static_cast<uint16_t>(firstEntry_ + records_.size()); }
    archive::Reference Add(int16_t typeCode, archive::RecordBuilder record);
    // An entry whose record Fill gives later, so that records before it can name it.
    archive::Reference Reserve();
    void Fill(archive::Reference reserved, int16_t typeCode, archive::RecordBuilder record);

private:
    std::vector<ExtraRecord>& records_;
    uint16_t firstEntry_;
};

// A scene's texts in English and in German (the languages of "LanguageID.txt"): two string tables and the
// localized table over them, which is given.
archive::Reference AddMenuStrings(ExtraList& list, const std::vector<std::string>& english,
                                  const std::vector<std::string>& german);

// One line of a page: a text showing a string of the table, or with a sprite a menu sprite (a slider); a
// line with no id is a heading the focus never reaches.
struct PageLine {
    PageLine(std::optional<int32_t> lineId, int32_t lineString,
             std::vector<archive::Reference> lineListeners = {},
             std::optional<archive::Reference> lineSprite = std::nullopt)
        : id(lineId), stringIndex(lineString), listeners(std::move(lineListeners)), sprite(lineSprite) {}

    std::optional<int32_t> id;
    int32_t stringIndex;
    std::vector<archive::Reference> listeners;
    std::optional<archive::Reference> sprite;
};

struct MenuPage {
    archive::Reference screen;
    // By line.
    std::vector<archive::Reference> items;
};

// The lines' items in the font (the scene's by default), each under the one before from the top
// (virtual-screen units), the first item with an id focused, up and down leading through the items with ids;
// then the screen over them.
MenuPage AddMenuPage(ExtraList& list, archive::Reference strings, const std::vector<PageLine>& lines,
                     int32_t top = 900, archive::Reference font = {kFontEntry});

// A character whose part sets (the given count, none with parts) last the durations given by set, else
// defaultSeconds; all loop.
archive::CharacterData TimingCharacter(size_t sets, const std::vector<std::pair<size_t, float>>& durations,
                                       float defaultSeconds);

} // namespace demo
