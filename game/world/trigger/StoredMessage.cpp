/*
 * Filters the messages that level data asks to send: an id is looked up in a fixed list, and one
 * that is not found is traced and refused.
 */
#include "game/world/trigger/StoredMessage.h"

#include "foundation/util/Trace.h"
#include "game/world/message/GameMessages.h"
#include "game/world/sound/Speaker.h"

#include <algorithm>
#include <iterator>

namespace {

// A new message stays refused until it is listed here; list it only if no receiver dereferences
// its parameters.
constexpr uint32_t kValueMessages[] = {
    TriggerMessage,       SpawnAtSenderMessage,   SignalMessage,      AddScoreMessage,  AddHealthMessage,
    AddLifeMessage,       SetCameraTargetMessage, StateNoticeMessage, NextSceneMessage, GotoSceneMessage,
    GetSceneIndexMessage, ReloadSceneMessage,     EventFireMessage,   EventStopMessage, SpeakerPlayMessage,
};

} // namespace

bool IsStoredMessageAllowed(uint32_t message) {
    if (std::find(std::begin(kValueMessages), std::end(kValueMessages), message) !=
        std::end(kValueMessages)) {
        return true;
    }
    TraceFormat("Stored message 0x%08X refused: its parameters are addresses\n", message);
    return false;
}
