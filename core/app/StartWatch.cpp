/*
 * Turns the scope manager's broadcasts into flags that a per-frame poll reads, so a failure is
 * reported from Frame and not from inside a broadcast. A null scopes_ marks the watch as settled.
 */
#include "core/app/StartWatch.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"

CStartWatch::CStartWatch() : scopes_(GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId)) {
    if (scopes_) {
        scopes_->Register(this, 0);
    }
}

CStartWatch::~CStartWatch() {
    Stop();
}

uintptr_t CStartWatch::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == SceneActiveMessage) {
        Stop();
    } else if (message == SceneCreatedMessage) {
        sceneCreated_ = true;
    } else if (message == RootScopeFailedMessage) {
        rootFailed_ = true;
    }
    return 0;
}

std::string CStartWatch::Frame() {
    if (!scopes_) {
        return {};
    }
    if (rootFailed_) {
        Stop();
        return "Could not load the game data from Varn5.cd.";
    }
    // The && keeps frames from counting until the scene is created; with the limit at 3000, the
    // 3001st counted call fails.
    if (sceneCreated_ && ++frames_ > kFrameLimit) {
        Stop();
        return "The game's first scene never started.";
    }
    return {};
}

void CStartWatch::Stop() {
    // Looked up again: at shutdown the scope manager may be gone first.
    if (scopes_ && GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId) == scopes_) {
        scopes_->Unregister(this);
    }
    // Null makes later calls, the destructor's included, do nothing.
    scopes_ = nullptr;
}
