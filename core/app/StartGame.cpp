/*
 * Looks up the two components it needs, opens the data archive and hands it to the scope manager
 * as the source of the root scope. Each failure returns before CreateScope, with its reason in the
 * caller's string.
 */
#include "core/app/StartGame.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/io/Location.h"
#include "core/scope/ScopeManager.h"
#include "core/stream/ArchiveFormat.h"

bool StartGame(std::string& failure) {
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    auto* scopes = GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId);
    if (!devices || !scopes) {
        failure = "The game engine is incomplete: no device control or no scope manager.";
        return false;
    }
    // The device control opens locations with this function; called here directly, it says what happened.
    std::string problem;
    IRVLocation* archive = OpenLocation(kDataArchiveName, problem);
    // An archive that opened but is too short is closed and nulled, so that it shares the failure
    // exit below with one that never opened.
    if (archive && archive->GetSize() < kSectorSize) {
        devices->CloseLocation(archive);
        archive = nullptr;
        problem = "it holds less than one sector";
    }
    if (!archive) {
        failure = std::string("Could not read the data archive ") + kDataArchiveName + ": " + problem + ".";
        return false;
    }
    scopes->CreateScope(nullptr, archive, 0, SystemScopeKind);
    return true;
}
