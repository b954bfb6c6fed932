#pragma once

#include "game/world/race/AbstractSled.h"

class IRVControllerEngine;
struct ContactRecord;
class IRVScorePanel;
class IRVSFXManager;

// The player's sled (class id 10700): the pad drives, brakes and steers it, it rumbles while it runs and on
// bumps, sounds its horn on triangle, pushes other sleds apart on contact and passes collected score to the
// race panel.
class CMainActorSled final : public CAbstractSled {
public:
    static constexpr uint32_t kPartBits = 0x4001;

    // Null with the reason when the record fails the sled checks.
    static CMainActorSled* Build(const ResourceConstruction& construction, std::string& error);

    CMainActorSled(ByteView record, uint32_t key, const Characters& characters);
    ~CMainActorSled() override;

    void Link(const ResourceConstruction& construction) override;
    // The base's handling, then the pad, the horn, the bumps and the score; answers 0 to every message.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    uint32_t GetPartBits() override { return kPartBits; }

    IRVSoundInstance& GetHorn() { return horn_; }

private:
    void WakePlayer();
    void Update();
    void Bump(IRVUnknown* sender, const ContactRecord& contact);

    uint32_t hornReference_;
    CSoundInstance horn_;
    bool hornLatch_ = false;
    IRVControllerEngine* controller_ = nullptr;
    IRVSFXManager* sound_ = nullptr;
    IRVScorePanel* scorePanel_ = nullptr;
};
