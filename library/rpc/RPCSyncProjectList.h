#pragma once

#include "library/rpc/RPCProtocol.h"

// get_all_projects_list: the list of projects the host could join.
class CRPCSyncProjectList : public CRPCProtocol
{
public:
    CRPCSyncProjectList();

    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;
};
