#pragma once

#include "foundation/util/ByteView.h"

#include <cstdint>

class IRVClient;
class IRVScopeProxy;
class IRVUnknown;

// A configured message: a target, a message id and two parameters, either of which may name an object of the
// scope. Resolved once by its owner, sent any number of times.
class MessageLink {
public:
    MessageLink() = default;
    // Copies the stored link (a view from its start; fields outside read as 0).
    explicit MessageLink(ByteView stored);

    // Resolves the target when it is not 0, then p1 and p2 when their flag is set and they are not 0. A
    // parameter reference becomes the referenced object's client pointer (0 when it names none). A link
    // whose message would have its parameters taken for addresses gets no target.
    void Resolve(IRVScopeProxy* resolver);
    // Sends (sender, message, p1, p2) to the target when there is one; the result is dropped.
    void Send(IRVUnknown* sender) const;

    IRVClient* GetTarget() const { return target_; }
    uint32_t GetMessage() const { return message_; }
    uintptr_t GetP1() const { return p1_; }
    uintptr_t GetP2() const { return p2_; }

private:
    uint32_t targetReference_ = 0;
    uint32_t message_ = 0;
    uintptr_t p1_ = 0;
    uintptr_t p2_ = 0;
    uint8_t flags_ = 0;
    IRVClient* target_ = nullptr;
};
