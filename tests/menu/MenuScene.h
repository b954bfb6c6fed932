/*
 * Describes a complete pause page as plain fields that a test can change before Build turns them
 * into an archive image. The constructor links the items to each other, to their sounds and to the
 * listener by entry number, and Build writes the records in the order those numbers promise. Build
 * reads the fields when it is called, so later changes do not reach an image already made. Item
 * and Text also serve tests that write their own root.
 */
#pragma once

#include "tests/menu/MenuFixture.h"

namespace menu_test {

// A pause page written by the archive writer into the root scope:
// entry 0 the font's sprite, 1 the font, 2 and 3 the string tables of languages 0 and 2, 4 the localized
// table (language 1 has none), 5-7 the sample descriptors of up (sample 11), down (12) and cross (15), 8 the
// listener (tag 1), 9 the screen, 10 the text "Resume" (item 1, focused, down to 11), 11 the text "Quit"
// (item 2, up to 10, right to 12), 12 the animated sprite (item 3, left to 11), 13 the label "PAUSED",
// 14 the item sprite (four frames, textures 2000-2003, 32 texels wide, 16, 24, 32 and 40 high).
struct PauseScene {
    // These numbers must match the order of the AddRecord calls in Build. A record inserted in the
    // middle shifts the ones behind it, and references would then reach the wrong entries without
    // a compile error.
    static constexpr uint16_t kFontSprite = 0, kFont = 1, kStrings0 = 2, kStrings2 = 3, kStrings = 4,
                              kSoundUp = 5, kSoundDown = 6, kSoundCross = 7, kListener = 8, kScreen = 9,
                              kResume = 10, kQuit = 11, kSprite = 12, kLabel = 13, kItemSprite = 14;
    static constexpr uint16_t kSpriteTextureBase = 2000;

    archive::NavigatableFields resume = Item(1, 1000, 800);
    archive::NavigatableFields quit = Item(2, 1000, 1200);
    archive::NavigatableFields sprite = Item(3, 2500, 1200);
    archive::MenuTextFields resumeText = Text(0);
    archive::MenuTextFields quitText = Text(4);
    archive::MenuSpriteFields spriteFields;
    archive::MenuScreenFields screen;
    // The texts pick their string by position: 0 is "Resume" and 4 is "Quit". The prompt hints use
    // 1 to 3. Both languages keep the same order, so one index gives the same phrase in each.
    std::vector<std::string> language0 = {"Resume", "Accept", "Select", "Back", "Quit"};
    std::vector<std::string> language2 = {"Weiter", "OK", "Wahl", "Zurueck", "Ende"};

    PauseScene() {
        resume.item.focused = 1;
        resume.listeners = {{kListener}};
        // Links are stored per direction and not mirrored, so the way back from "Quit" needs its
        // own entry below.
        resume.neighbours[NavDown] = archive::Reference{kQuit};
        resume.sounds[NavSoundUp] = archive::Reference{kSoundUp};
        resume.sounds[NavSoundDown] = archive::Reference{kSoundDown};
        resume.sounds[NavSoundCross] = archive::Reference{kSoundCross};
        quit.listeners = {{kListener}};
        quit.neighbours[NavUp] = archive::Reference{kResume};
        quit.neighbours[NavRight] = archive::Reference{kSprite};
        // "Quit" has no cross sound and the sprite has no sounds at all, which lets a test see
        // input that stays silent.
        quit.sounds[NavSoundUp] = archive::Reference{kSoundUp};
        quit.sounds[NavSoundDown] = archive::Reference{kSoundDown};
        sprite.listeners = {{kListener}};
        sprite.neighbours[NavLeft] = archive::Reference{kQuit};
        spriteFields.sprite = {kItemSprite};
        spriteFields.frameCount = 4;
        spriteFields.animate = 1;
        // The table gives the sprite a language to follow when a test turns languageFrame on.
        spriteFields.strings = {kStrings};
        screen.width = 4000;
        screen.height = 3000;
        // The label is listed so that it gets drawn, but nothing links to it and it has no
        // listeners. The item sprite at 14 is a resource of the animated sprite, not an item of
        // the page.
        screen.items = {{kResume}, {kQuit}, {kSprite}, {kLabel}};
    }

    // The prompt font and strings are set to this page's entry numbers. A root with another order
    // has to replace them.
    static archive::NavigatableFields Item(int32_t id, int32_t x, int32_t y) {
        archive::NavigatableFields fields;
        fields.item.id = id;
        fields.item.x = x;
        fields.item.y = y;
        fields.promptFont = {kFont};
        fields.promptStrings = {kStrings};
        return fields;
    }

    static archive::MenuTextFields Text(int32_t index) {
        archive::MenuTextFields text;
        text.stringIndex = index;
        text.font = {kFont};
        text.strings = {kStrings};
        return text;
    }

    archive::ScopeImageBuilder Build() const {
        archive::ScopeImageBuilder image(0);
        image.AddRecord(SpriteTypeId, FontSprite());
        image.AddRecord(FontTypeId, archive::FontRecord({kFontSprite}, 16, 0));
        image.AddRecord(StringTableTypeId, archive::StringTableRecord(language0));
        image.AddRecord(StringTableTypeId, archive::StringTableRecord(language2));
        image.AddRecord(LocalizedStringTableTypeId,
                        archive::LocalizedStringTableRecord(
                            0, {archive::Reference{kStrings0}, std::nullopt, archive::Reference{kStrings2}}));
        // One descriptor per sample, in the order of kSoundUp, kSoundDown and kSoundCross, giving
        // entries 5 to 7.
        for (uint32_t sample : {11u, 12u, 15u}) {
            archive::SampleDescriptorFields descriptor;
            descriptor.sampleId = sample;
            image.AddRecord(SampleDescriptorTypeId, archive::SampleDescriptorRecord(descriptor));
        }
        image.AddRecord(RecordingListener::kTypeCode, ListenerRecord(1));
        image.AddRecord(MenuScreenTypeId, archive::MenuScreenRecord(screen));
        image.AddRecord(MenuTextTypeId, archive::MenuTextRecord(resume, resumeText));
        image.AddRecord(MenuTextTypeId, archive::MenuTextRecord(quit, quitText));
        image.AddRecord(MenuSpriteTypeId, archive::MenuSpriteRecord(sprite, spriteFields));
        // Index 0 would give "Resume", but the literal takes its place, so the label reads
        // "PAUSED" in every language.
        archive::MenuTextFields label = Text(0);
        label.literal = "PAUSED";
        image.AddRecord(MenuTextTypeId, archive::MenuTextRecord(Item(0, 1000, 300), label));
        // Consecutive texture numbers let a test get the frame by subtraction, and the differing
        // heights show which frame an item took its size from.
        image.AddRecord(SpriteTypeId, archive::SpriteRecord(0, {{kSpriteTextureBase, 32, 16},
                                                                {kSpriteTextureBase + 1, 32, 24},
                                                                {kSpriteTextureBase + 2, 32, 32},
                                                                {kSpriteTextureBase + 3, 32, 40}}));
        return image;
    }
};

} // namespace menu_test
