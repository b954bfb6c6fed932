/*
 * Sets up a scaled text in the 2-D system and registers the object as a client with the actor
 * manager. Build checks the record and keeps only its font reference; Link later turns that into a
 * font, makes the text and registers. The destructor hands the text back, so text_ and system_
 * belong together: text_ is set only when system_ made it.
 */
#include "game/world/display/TrackPosition.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/display/TrackPositionRecord.h"
#include "game/world/message/GameIds.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/Font.h"
#include "graphics/system2d/VisualString.h"

namespace {

constexpr int16_t kLateDrawPriority = 10000;
constexpr float kTextScale = 0.5f;

} // namespace

CTrackPosition* CTrackPosition::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = track_position_record;
    const ByteView r = construction.record;
    // The whole 0x40-byte record has to be present before the reference at 0x10 is read.
    if (!r.Has(0, record::kSize)) {
        error = "track position record outside the image";
        return nullptr;
    }
    return construction.arena->New<CTrackPosition>(r.U32(record::kFontOffset));
}

CTrackPosition::~CTrackPosition() {
    // The actor-manager node leaves by itself. Looked up again: at shutdown the 2-D system may be gone before
    // the scopes.
    if (text_ && GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId) == system_) {
        // Only the system that made the text may take it back, hence the pointer comparison above.
        system_->DestroyVisualString(text_);
    }
}

void CTrackPosition::Link(const ResourceConstruction& construction) {
    // Filled in before Register below, which is given this node's address.
    clientInfo_.SetWholeTrack(this, kClientWantsDraw, kLateDrawPriority, 0);
    auto* font = ResolveAs<IFont>(construction.resolver, fontReference_, "track position font");
    system_ = GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId);
    if (system_) {
        text_ = system_->CreateVisualString(font);
        if (text_) {
            text_->SetScale(kTextScale);
        }
    }
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        actors->Register(this, &clientInfo_);
    }
}

int32_t CTrackPosition::QueryInterface(uint32_t, void**) {
    return 0;
}

uintptr_t CTrackPosition::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    return 0;
}
