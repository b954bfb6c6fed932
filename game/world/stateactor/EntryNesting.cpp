#include "game/world/stateactor/EntryNesting.h"

#include "foundation/util/Trace.h"

bool EntryNesting::Enter(const char* owner, uint32_t key) {
    // A refused entry leaves depth_ as it was, so it must not be paired with Leave.
    if (depth_ == kLimit) {
        TraceFormat("%s 0x%08X: state entries nest too deeply\n", owner, key);
        return false;
    }
    ++depth_;
    return true;
}
