#pragma once

#include "tests/game/RecordingDoubles.h"
#include "tests/game/WorldObjectStage.h"
#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <deque>

// A base of the fixtures that build single game objects: a fresh engine state, and a stage whose entries the
// test fills with recording clients and actors and with the objects it builds. A fixture lists the doubles
// its objects reach as an earlier base, so the objects are destroyed first.
class RecordingStage {
protected:
    RecordingClient& AddClient() {
        RecordingClient& client = clients.emplace_back();
        stage.Add(&client);
        return client;
    }
    RecordingActor& AddActor(const Vector3& at) {
        RecordingActor& actor = actors.emplace_back();
        actor.transform.position = at;
        actor.transform.rotation.SetIdentity();
        stage.Add(&actor);
        return actor;
    }
    // Builds the class over its record as the factory and the resource manager do, as the next entry.
    template <typename T>
    T* Build(const archive::RecordBuilder& record, uint16_t classId) {
        T* object = stage.Build<T>(record, static_cast<int16_t>(classId));
        stage.Add(object);
        return object;
    }

    EngineResetScope reset;
    std::deque<RecordingClient> clients;
    std::deque<RecordingActor> actors;
    WorldObjectStage stage;
};
