#pragma once

#include "core/app/SFXManagerInterface.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceList.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "graphics/transform/Transformation.h"
#include "tests/support/ResolverStub.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Doubles and a stage for the tests of single game objects built from their records, without the engine.

// Resets the engine's process-wide state when made and when gone; declared first in a fixture, so that the
// fixture's objects are destroyed while their collaborators are still registered.
struct EngineResetScope {
    EngineResetScope() { ResetEngine(); }
    ~EngineResetScope() { ResetEngine(); }
    EngineResetScope(const EngineResetScope&) = delete;
    EngineResetScope& operator=(const EngineResetScope&) = delete;
};

// Plays a sound until the test ends it; keeps the listener it is given.
class SoundManagerDouble final : public IRVSFXManager {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVSFXManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVSFXManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void SetGroupVolumeScale(int16_t, float) override {}
    void Init() override {}
    void Play(const SoundParams*, SoundHandle handle, float, float, const float* position) override {
        ++plays;
        playing.insert(handle);
        lastPosition = position;
    }
    void Stop(SoundHandle handle) override { playing.erase(handle); }
    int32_t IsPlaying(SoundHandle handle) override { return playing.count(handle) ? 1 : 0; }
    void SetListenerAxis(const float* axis) override { listenerAxis = axis; }
    void SetListenerPosition(const float* position) override { listenerPosition = position; }
    const float* GetListenerPosition() override { return listenerPosition; }

    int plays = 0;
    std::set<SoundHandle> playing;
    // Where the last sound played follows; null for one without a position.
    const float* lastPosition = nullptr;
    const float* listenerAxis = nullptr;
    const float* listenerPosition = nullptr;
};

// Keeps the clients registered with it, the nodes it is given, the ids it is told to kill and the track
// times it is told; registration answers 0 (a killed id) while killAll is set.
class ActorManagerDouble final : public IRVActorManager {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVActorManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVActorManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient* client, CActorManagerClientInfo* info) override {
        clients.insert(client);
        infos.push_back(info);
        return killAll ? 0 : 1;
    }
    int32_t Unregister(IRVClient* client) override { return static_cast<int32_t>(clients.erase(client)); }
    void Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override {}
    void Kill(uint32_t id) override { killed.push_back(id); }
    void SetTrackTime(float t) override { trackTimes.push_back(t); }
    float GetTrackTime() override { return trackTimes.empty() ? 0.0f : trackTimes.back(); }
    uint32_t NextId() override { return 0; }

    std::set<IRVClient*> clients;
    std::vector<float> trackTimes;
    std::vector<CActorManagerClientInfo*> infos;
    std::vector<uint32_t> killed;
    bool killAll = false;
};

// A scope whose entry i holds the i-th object added (a null object leaves the entry empty); objects built on
// the stage are destroyed last first.
class WorldObjectStage final : public ResolverStub {
public:
    WorldObjectStage() = default;
    WorldObjectStage(const WorldObjectStage&) = delete;
    WorldObjectStage& operator=(const WorldObjectStage&) = delete;
    ~WorldObjectStage() override {
        for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
            std::destroy_at(*it);
        }
    }

    ResourceSlot* ResolveReference(uint32_t reference) override {
        return reference < slots_.size() ? &slots_[reference] : nullptr;
    }

    void Add(CResourceObject* object) {
        ResourceSlot slot;
        slot.flags = object ? 1 : 0;
        slot.object = object;
        slots_.push_back(slot);
    }
    // The construction over a copy of the record's bytes, in this scope.
    template <typename Record>
    ResourceConstruction Construction(const Record& record, int16_t typeCode, uint32_t key = 0x00020009) {
        return Construction(record.GetBytes(), typeCode, key);
    }
    ResourceConstruction Construction(std::vector<uint8_t> record, int16_t typeCode, uint32_t key) {
        const std::vector<uint8_t>& bytes = records_.emplace_back(std::move(record));
        return {ByteView(bytes.data(), bytes.size()), typeCode, this, this, 0, key, &arena_};
    }
    // Builds the class over the record and links it, as the factory and the resource manager do; the
    // stage destroys it. Null (with a test failure) when the record is refused.
    template <typename T, typename Record>
    T* Build(const Record& record, int16_t typeCode, uint32_t key = 0x00020009) {
        const ResourceConstruction construction = Construction(record, typeCode, key);
        std::string error;
        T* object = T::Build(construction, error);
        EXPECT_NE(object, nullptr) << error;
        if (object) {
            object->Link(construction);
            built_.push_back(object);
        }
        return object;
    }
    // Builds the class over the record as the next entry without linking it, so that objects may refer to
    // later entries; LinkPlaced then links every placed object in table order, as the resource manager does.
    template <typename T, typename Record>
    T* Place(const Record& record, int16_t typeCode, uint32_t key = 0x00020009) {
        const ResourceConstruction construction = Construction(record, typeCode, key);
        std::string error;
        T* object = T::Build(construction, error);
        EXPECT_NE(object, nullptr) << error;
        Add(object);
        if (object) {
            placed_.push_back({object, construction});
            built_.push_back(object);
        }
        return object;
    }
    void LinkPlaced() {
        for (const auto& [object, construction] : placed_) {
            object->Link(construction);
        }
        placed_.clear();
    }
    // Builds a transformation (3000-3003) over the record as the next entry.
    template <typename Record>
    void AddTransformation(const Record& record, int16_t typeCode) {
        std::string error;
        CResourceObject* transformation = CTransformation::Build(Construction(record, typeCode), error);
        EXPECT_NE(transformation, nullptr) << error;
        Add(transformation);
    }
    // Destroys an object the stage built, ahead of its turn.
    void Destroy(CResourceObject* object) {
        std::erase(built_, object);
        std::destroy_at(object);
    }

private:
    std::vector<ResourceSlot> slots_;
    std::deque<std::vector<uint8_t>> records_;
    ObjectArena arena_;
    std::vector<CResourceObject*> built_;
    std::vector<std::pair<CResourceObject*, ResourceConstruction>> placed_;
};
