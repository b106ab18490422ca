#pragma once

#include <cstdint>

#include "library/client/PXCTypes.h"

// The class name of the RPC that synchronizes `kind`, which also names its RPC profile; null
// for the limit kinds and unknown kinds.
inline const char* SyncRPCName(int32_t kind)
{
    switch (kind)
    {
    case PXCSYNC_HOST:
        return "CRPCSyncHost";
    case PXCSYNC_HOSTSTATUS:
        return "CRPCSyncHostStatus";
    case PXCSYNC_MESSAGES:
        return "CRPCSyncMessages";
    case PXCSYNC_NOTIFICATIONS:
        return "CRPCSyncNotifications";
    case PXCSYNC_PROJECTLIST:
        return "CRPCSyncProjectList";
    case PXCSYNC_PROJECTS:
        return "CRPCSyncProjects";
    case PXCSYNC_PROJECTSTATISTICS:
        return "CRPCSyncProjectStatistics";
    case PXCSYNC_STATE:
        return "CRPCSyncState";
    case PXCSYNC_TASKINSTANCES:
        return "CRPCSyncTaskInstances";
    case PXCSYNC_TRANSFERS:
        return "CRPCSyncTransfers";
    }
    return nullptr;
}
