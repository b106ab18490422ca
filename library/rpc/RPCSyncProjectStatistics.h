#pragma once

#include "library/rpc/RPCProtocol.h"

// get_statistics: the daily credit statistics of each project.
class CRPCSyncProjectStatistics : public CRPCProtocol
{
public:
    CRPCSyncProjectStatistics();

    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;
};
