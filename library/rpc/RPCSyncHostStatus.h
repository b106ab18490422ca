#pragma once

#include "library/rpc/RPCProtocol.h"

// get_cc_status: refreshes the host's status.
class CRPCSyncHostStatus : public CRPCProtocol
{
public:
    CRPCSyncHostStatus();

    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;
};
