#pragma once

#include "core/resource/ResourceObject.h"
#include "game/world/player/MainBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

// A dispatcher (class id 10006): on entry it switches the player at once to one of its behaviours, drawn by
// their weights in percent. A table of no choices leaves the player in it, doing nothing.
class CMainBehaviourRandom final : public IMainBehaviour, public CResourceObject {
public:
    // Null with the reason when the record or its table does not fit the image.
    static CMainBehaviourRandom* Build(const ResourceConstruction& construction, std::string& error);

    explicit CMainBehaviourRandom(ByteView record);

    void Link(const ResourceConstruction& construction) override;
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    void Enter(CMainActor* player) override;
    void Leave() override {}
    void HandleInput() override {}
    void Update(float, int32_t) override {}
    int32_t PostUpdate() override { return 0; }
    void Bounce(Vector3) override {}

    // The first choice whose running total of weights is above x (0 <= x < 100), else choice 0; null
    // without choices.
    IMainBehaviour* Choose(float x) const;

private:
    struct Choice {
        uint32_t total;
        uint32_t reference;
        IMainBehaviour* behaviour;
    };

    std::vector<Choice> choices_;
};

// Back to the generator's start state.
void ResetMainBehaviourRandom();
