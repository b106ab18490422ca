#pragma once

#include "library/rpc/RPCProtocol.h"

// get_project_status: refreshes the known projects; new ones arrive with get_state.
class CRPCSyncProjects : public CRPCProtocol
{
public:
    CRPCSyncProjects();

    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;
};
