#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <span>
#include <string>

class ObjectArena;

// A time line of event clients (class id 10202, or embedded in an actor): its owner steps it along an
// animation phase, and every entry whose time has come gets EventFireMessage once.
class CEventSequence final : public CAbsClient, public CResourceObject {
public:
    struct Entry {
        float time = 0.0f;
        uint32_t reference = 0;
        IRVClient* client = nullptr;
    };

    // Null with the reason when the record or its table does not fit the image.
    static CEventSequence* Build(const ResourceConstruction& construction, std::string& error);
    // An embedded sequence over its own record (a view from its start to the end of the image; its table
    // offset counts from that start); the entries are made in the arena. A table that does not fit leaves it
    // without entries and says so in error.
    CEventSequence(ByteView record, ObjectArena& arena, std::string& error);

    // Resolves each entry's event client; the owner of an embedded sequence calls it from its Link.
    void Resolve(IRVScopeProxy* resolver);
    void Link(const ResourceConstruction& construction) override { Resolve(construction.resolver); }

    // EventTickMessage goes on to every entry's client (one that comes back meanwhile is dropped); every
    // other message is ignored.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // Fires, from the cursor on, every entry whose time is at most t (sender: the actor, or the sequence
    // when it is null); nothing when t is 0.
    void FireUntil(float t, IRVClient* actor);
    // Cursor := the first entry whose time is not below t, or the count.
    void Rewind(float t);
    // EventStopMessage to every entry.
    void StopAll();

    int32_t GetCursor() const { return cursor_; }
    std::span<const Entry> GetEntries() const { return entries_; }

private:
    std::span<Entry> entries_;
    int32_t cursor_ = 0;
    bool ticking_ = false;
};
