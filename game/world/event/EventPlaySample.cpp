/*
 * Plays one bound sound instance when fired, subject to a chance draw. Build makes sure that the
 * sample reference or the language table can be read, Link picks and binds the sample, and Receive
 * draws, places, tunes and starts the sound. The language is read only in Link, so a later change
 * of language does not alter the sample. All fires share the one instance and its position.
 */
#include "game/world/event/EventPlaySample.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/event/EventRandom.h"
#include "game/world/event/EventRecord.h"
#include "game/world/event/RecordTable.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/GameStateHandlerInterface.h"

namespace record = event_play_sample_record;

namespace {

// The chance is a percentage of 4096 draws.
constexpr float kPercentPerDraw = 0.0244140625f;
constexpr uint32_t kDrawMask = 0xFFF;

int32_t CurrentLanguage() {
    auto* state = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    return state ? state->GetLanguage() : -1;
}

} // namespace

CEventPlaySample* CEventPlaySample::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    RecordTable table;
    // The language table is checked only when there is no direct sample, the one case in which
    // Link reads it.
    if (!r.Has(0, record::kSize) ||
        (r.U32(record::kSampleOffset) == 0 && !ReadRecordTable(r, record::kLanguageTableOffset, 4, table))) {
        error = "sample event record or language table outside the image";
        return nullptr;
    }
    return construction.arena->New<CEventPlaySample>(r);
}

CEventPlaySample::CEventPlaySample(ByteView r)
    : record_(r), spread_(r.F32(record::kSpreadOffset)), chance_(r.I32(record::kChanceOffset)) {}

void CEventPlaySample::Link(const ResourceConstruction& construction) {
    uint32_t sample = record_.U32(record::kSampleOffset);
    if (sample == 0) {
        RecordTable table;
        ReadRecordTable(record_, record::kLanguageTableOffset, 4, table);
        const int32_t language = CurrentLanguage();
        // With 5 entries, language 3 takes entry 3 and language 7 takes entry 0; without a state
        // handler the language is -1, also entry 0.
        const size_t index = language > 0 && language < table.count ? static_cast<size_t>(language) : 0;
        sample = table.count > 0 ? table.entries.U32(4 * index) : 0;
    }
    if (sample != 0) {
        instance_.Bind(ResolveAs<CSampleDescriptor>(construction.resolver, sample, "sample event sample"));
    }
    baseFrequency_ = instance_.GetFrequency();
}

uintptr_t CEventPlaySample::Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t) {
    if (message != EventFireMessage) {
        return 0;
    }
    const uint32_t draw = NextSampleRandom() & kDrawMask;
    // Draws of 0 to 4095 map to 0 to about 99.98. A chance of 50 plays for draws up to 2048 and
    // skips from 2049 on; 100 plays every time, and 0 still plays on a draw of 0.
    if (static_cast<float>(chance_) < static_cast<float>(draw) * kPercentPerDraw) {
        return 0;
    }
    // A copy: the actor may be gone while the sound still plays.
    if (auto* actor = QueryAs<IRVActor>(sender, IRVActorId)) {
        position_ = actor->GetTransform()->position;
        instance_.SetPosition(&position_.x);
    }
    if (spread_ != 0.0f) {
        const uint32_t spreadDraw = NextSampleRandom() & kDrawMask;
        // Starts from the base each time, so changes do not add up. With base 22050 and spread
        // 200, draw 0 gives 21850, 2048 gives 22050 and 4095 just under 22250.
        instance_.SetFrequency(static_cast<float>(spreadDraw) * spread_ / 2048.0f - spread_ + baseFrequency_);
    }
    instance_.Play();
    return 0;
}
