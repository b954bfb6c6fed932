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
    IRVLocation* archive = devices->OpenLocation(DataArchiveName);
    if (!archive || archive->GetSize() < SectorSize) {
        if (archive) {
            devices->CloseLocation(archive);
        }
        failure = "Could not read the data archive Varn5.cd.";
        return false;
    }
    scopes->CreateScope(nullptr, archive, 0, SystemScopeKind);
    return true;
}
