/*
 * Turns a resource record into a menu object: the type code picks the class whose Build function
 * reads the record. The return value tells only whether the type belongs to this factory, so a
 * record that fails to build still counts as handled and leaves a null object and a trace line
 * with the reason.
 */
#include "menu/registrar/MenuLibResourceFactory.h"

#include "foundation/util/Trace.h"
#include "menu/items/FrameRateDisplay.h"
#include "menu/items/MenuSprite.h"
#include "menu/items/MenuText.h"
#include "menu/items/NavigatableItem.h"
#include "menu/screen/MenuScreen.h"
#include "menu/screen/MenuScreenRecord.h"
#include "menu/strings/StringTable.h"
#include "menu/strings/StringTableRecord.h"

#include <string>

int32_t CMenuLibResourceFactory::Construct(const ResourceConstruction& construction,
                                           CResourceObject*& built) {
    std::string error;
    switch (construction.typeCode) {
    case MenuScreenTypeId:
        built = CMenuScreen::Build(construction, error);
        break;
    case MenuTextTypeId:
        built = CMenuText::Build(construction, error);
        break;
    case MenuSpriteTypeId:
        built = CMenuSprite::Build(construction, error);
        break;
    case StringTableTypeId:
        built = CStringTable::Build(construction, error);
        break;
    case LocalizedStringTableTypeId:
        built = CLocalizedStringTable::Build(construction, error);
        break;
    case NavigatableItemTypeId:
        built = CNavigatableItem::Build(construction, error);
        break;
    case FrameRateDisplayTypeId:
        built = CFrameRateDisplay::Build(construction, error);
        break;
    default:
        return 0;
    }
    if (!built) {
        // The key carries the scope in its upper 16 bits and the entry in its lower 16: 0x00120005
        // is traced as scope 0x0012 entry 5.
        TraceFormat("CMenuLibResourceFactory: scope 0x%04X entry %u: %s\n", construction.key >> 16,
                    construction.key & 0xFFFF, error.c_str());
    }
    return 1;
}
