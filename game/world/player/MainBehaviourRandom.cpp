/*
 * Picks a behaviour by weighted chance and hands the player to it during Enter. The constructor
 * turns the weights into running totals, Link fills in the behaviours, and Enter draws a number
 * for Choose to look up. The generator and the chain depth are shared by all random behaviours.
 */
#include "game/world/player/MainBehaviourRandom.h"

#include "foundation/util/ObjectArena.h"
#include "foundation/util/RandomNext.h"
#include "foundation/util/Trace.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviourBase.h"
#include "game/world/player/MainBehaviourRecord.h"

namespace record = random_behaviour_record;

namespace {

RandomNext generator;
// Random behaviours that choose each other enter one another inside one switch; this many deep, the chain
// stops where it is.
constexpr int32_t kMaxChain = 16;
int32_t chain = 0;

// 12 random bits as a share of 100.
constexpr uint32_t kDrawMask = 0xfff;
// The largest draw, 4095, becomes about 99.98, so x stays below 100.
constexpr float kDrawScale = 100.0f / 4096.0f;

} // namespace

void ResetMainBehaviourRandom() {
    generator.Reset();
    chain = 0;
}

CMainBehaviourRandom* CMainBehaviourRandom::Build(const ResourceConstruction& construction,
                                                  std::string& error) {
    const ByteView r = construction.record;
    // The record's size is checked first because the table offset and count are read from inside
    // it.
    if (!r.Has(0, record::kSize) ||
        !r.Has(r.U16(record::kTableOffset), r.U16(record::kCountOffset) * record::kEntrySize)) {
        error = "random player behaviour or its table outside the image";
        return nullptr;
    }
    return construction.arena->New<CMainBehaviourRandom>(r);
}

CMainBehaviourRandom::CMainBehaviourRandom(ByteView r) {
    const size_t table = r.U16(record::kTableOffset);
    const size_t count = r.U16(record::kCountOffset);
    uint32_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = table + i * record::kEntrySize;
        // Weights 20, 30 and 50 are kept as 20, 50 and 100.
        total += r.U32(entry + record::kEntryWeight);
        choices_.push_back({total, r.U32(entry + record::kEntryBehaviour), nullptr});
    }
}

void CMainBehaviourRandom::Link(const ResourceConstruction& construction) {
    for (Choice& choice : choices_) {
        choice.behaviour =
            ResolveBehaviour(construction.resolver, choice.reference, "random player behaviour");
    }
}

int32_t CMainBehaviourRandom::QueryInterface(uint32_t, void** out) {
    return AnswerInterface(out, nullptr);
}

uintptr_t CMainBehaviourRandom::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    return 0;
}

IMainBehaviour* CMainBehaviourRandom::Choose(float x) const {
    if (choices_.empty()) {
        return nullptr;
    }
    for (const Choice& choice : choices_) {
        // With totals 20, 50 and 100, x = 19.9 takes the first choice and x = 20 the second. A
        // weight of 0 is not matched here, as its total does not exceed the one before it.
        if (static_cast<float>(choice.total) > x) {
            return choice.behaviour;
        }
    }
    // Reached when the weights add up to x or less: with weights 20 and 30, draws from 50 up also
    // go to choice 0, giving it 70 percent.
    return choices_.front().behaviour;
}

void CMainBehaviourRandom::Enter(CMainActor* player) {
    const float x = static_cast<float>(generator.Next() & kDrawMask) * kDrawScale;
    IMainBehaviour* chosen = Choose(x);
    if (!chosen) {
        return;
    }
    if (chain >= kMaxChain) {
        Trace("CMainBehaviourRandom: random behaviours choose each other without end\n");
        return;
    }
    // Counts the nested switches in progress, so it falls back as they return.
    ++chain;
    player->SetBehaviour(chosen);
    --chain;
}
