#pragma once

#include "library/rpc/RPCProtocol.h"

// get_state: the whole model: host, projects, applications, versions, tasks and task instances.
class CRPCSyncState : public CRPCProtocol
{
public:
    CRPCSyncState();

    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;
};
