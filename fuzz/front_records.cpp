// Arbitrary bytes as one record of the front end's game objects, built as the game factory builds it: byte 0
// picks the class, the rest is the record. A build either fails with a reason or gives an object; nothing is
// read outside the bytes. The same bytes are then checked as a save image's slots.
#include "core/resource/ResourceObject.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/menus/IngameMenu.h"
#include "game/front/menus/MainMenu.h"
#include "game/front/menus/MemoryCardMenu.h"
#include "game/front/scene/MoviePlayer.h"
#include "game/front/scene/SceneController.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Builder = CResourceObject* (*)(const ResourceConstruction&, std::string&);

CResourceObject* BuildSceneController(const ResourceConstruction& construction, std::string& error) {
    return CSceneController::Build(construction, nullptr, error);
}

template <typename T>
CResourceObject* BuildAs(const ResourceConstruction& construction, std::string& error) {
    return T::Build(construction, error);
}

constexpr Builder kBuilders[] = {BuildSceneController, BuildAs<CMoviePlayer>, BuildAs<CMemoryCardMenu>,
                                 BuildAs<CMainMenu>, BuildAs<CIngameMenu>};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    ObjectArena arena;
    const ResourceConstruction construction{ByteView(data + 1, size - 1), 0, nullptr, nullptr, 0, 0, &arena};
    std::string error;
    CResourceObject* built = kBuilders[data[0] % std::size(kBuilders)](construction, error);
    if (!built && error.empty()) {
        std::abort();
    }
    if (built) {
        std::destroy_at(built);
    }
    std::array<uint8_t, memory_card_image::kSize> image{};
    std::copy_n(data, std::min(size, image.size()), image.begin());
    for (size_t slot = 0; slot < memory_card_image::kSlotCount; ++slot) {
        ProgressRecord progress;
        SaveRecord save;
        if (CMemoryCardMenu::ValidSlot(image, slot, progress, save) &&
            (progress.difficulty < 0 || progress.difficulty > 2)) {
            std::abort();
        }
    }
    return 0;
}
