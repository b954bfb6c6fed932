/*
 * Maps a failed cooperation result to a fixed text for display; the texts are string literals, so
 * the caller must not free them.
 */
#include "platform/display/CooperationName.h"

namespace platform {

const char* CooperationName(CooperationResult result) {
    switch (result) {
    case CooperationResult::InvalidObject:
        return "DDERR_INVALIDOBJECT ";
    case CooperationResult::InvalidParams:
        return "DDERR_INVALIDPARAMS  ";
    case CooperationResult::OutOfMemory:
        return "DDERR_OUTOFMEMORY  ";
    case CooperationResult::WindowSubclassed:
        return "DDERR_HWNDSUBCLASSED ";
    case CooperationResult::WindowAlreadySet:
        return "DDERR_HWNDALREADYSET ";
    case CooperationResult::ExclusiveModeAlreadySet:
        return "DDERR_EXCLUSIVEMODEALREADYSET";
    // Ok and Other have no case of their own and end here with the empty text.
    default:
        return "";
    }
}

} // namespace platform
