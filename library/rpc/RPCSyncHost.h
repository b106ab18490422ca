#pragma once

#include "library/rpc/RPCProtocol.h"

// get_host_info: refreshes the host record.
class CRPCSyncHost : public CRPCProtocol
{
public:
    CRPCSyncHost();

    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;
};
