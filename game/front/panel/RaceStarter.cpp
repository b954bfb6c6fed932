/*
 * Turns draw messages into a race countdown. Link creates the text, registers with the actor
 * manager and sets the countdown to 5 seconds; each draw message then passes its frame time to
 * Frame. Frame draws from the old countdown value, subtracts the time, and compares old and new
 * values to find the moments for sounds and triggers.
 */
#include "game/front/panel/RaceStarter.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/panel/RaceStarterRecord.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/system2d/Font.h"
#include "graphics/system3d/Truncate.h"

#include <cmath>
#include <cstdio>

namespace record = race_starter_record;

namespace {

constexpr int16_t kStarterPriority = 10000;
// The numbers show from 3 seconds before the start, "GO!" for the second after it.
constexpr float kFirstNumber = 3.0f;
constexpr float kGoEnd = -1.0f;
constexpr float kStartScale = 10.0f;
constexpr float kCentreX = 2000.0f;
constexpr float kCentreY = 1500.0f;
constexpr int32_t kTickedSeconds = 3;

} // namespace

CRaceStarter* CRaceStarter::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "race starter record outside the image";
        return nullptr;
    }
    return construction.arena->New<CRaceStarter>(r);
}

CRaceStarter::CRaceStarter(ByteView r)
    : fontReference_(r.U32(record::kFontOffset)), tickSoundReference_(r.U32(record::kTickSoundOffset)),
      startSoundReference_(r.U32(record::kStartSoundOffset)) {
    clientInfo_.ReadStoredWindow(r.From(record::kClientInfoOffset));
    for (size_t i = 0; i < kTargets; ++i) {
        targetReferences_[i] = r.U32(record::kTargetOffset + 4 * i);
    }
}

void CRaceStarter::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    auto* font = ResolveAs<IFont>(resolver, fontReference_, "race starter font");
    for (size_t i = 0; i < kTargets; ++i) {
        targets_[i] = ResolveAs<IRVClient>(resolver, targetReferences_[i], "race starter target");
    }
    text_.Create(font);
    // Filled in before Register, which receives a pointer to this member.
    clientInfo_.SetClient(this, kClientWantsDraw, kStarterPriority, 0);
    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    if (actors_) {
        actors_->Register(this, &clientInfo_);
    }
    tickSound_.Bind(ResolveAs<CSampleDescriptor>(resolver, tickSoundReference_, "race starter tick sound"));
    startSound_.Bind(
        ResolveAs<CSampleDescriptor>(resolver, startSoundReference_, "race starter start sound"));
    ResetCountdown();
}

int32_t CRaceStarter::QueryInterface(uint32_t, void**) {
    // Offers no interfaces: the out pointer is left untouched.
    return 0;
}

uintptr_t CRaceStarter::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    if (message == ActorDrawMessage) {
        // For this message p1 points to the frame time in seconds.
        Frame(*reinterpret_cast<const float*>(p1));
    }
    return 0;
}

void CRaceStarter::Frame(float seconds) {
    // A frame without time also draws no number and sends no triggers.
    if (seconds == 0.0f) {
        return;
    }
    const float t = countdown_;
    if (t > kGoEnd && t <= kFirstNumber) {
        // Floor keeps the fraction positive below zero as well: 2.5 gives scale 5, and -0.25 gives
        // 0.75 * 10 = 7.5.
        text_.SetScale((t - std::floor(t)) * kStartScale);
        char number[16];
        if (t > 0.0f) {
            // The number is the second being counted down, rounded up: 2.5 shows "3" and 0.4 shows
            // "1".
            std::snprintf(number, sizeof number, "%i", TruncateToInt32(t) + 1);
            text_.SetText(number);
        } else {
            text_.SetText("GO!");
        }
        int32_t height = 0;
        const int32_t width = text_.Measure(&height);
        text_.Draw(kCentreX - static_cast<float>(width / 2), kCentreY - 4.0f * static_cast<float>(height));
    }
    if (t > kGoEnd) {
        countdown_ = t - seconds;
    } else if (actors_) {
        // Reached on the first frame that starts at -1 or below; the countdown then stops
        // changing.
        actors_->Unregister(this);
    }
    const float now = countdown_;
    const int32_t nowSecond = TruncateToInt32(now);
    // Ticks when the whole second drops to 2, 1 or 0, as from 3.01 to 2.99. Truncation gives 0 on
    // both sides of zero, so "GO!" brings no tick.
    if (TruncateToInt32(t) != nowSecond && nowSecond >= 0 && nowSecond < kTickedSeconds) {
        tickSound_.Play();
    }
    // Adding 1 makes the zero crossing visible to truncation: 0.01 to -0.01 becomes 1.01 to 0.99,
    // so 1 turns into 0. The range test shuts out the earlier seconds.
    if (TruncateToInt32(t + 1.0f) != TruncateToInt32(now + 1.0f) && now > kGoEnd && now <= 0.0f) {
        startSound_.Play();
    }
    // This also holds on the frame that unregisters, so the targets get one last trigger then.
    if (now <= 0.0f) {
        for (IRVClient* target : targets_) {
            if (target) {
                target->Receive(this, TriggerMessage, 0, 0);
            }
        }
    }
}
