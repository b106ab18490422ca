#pragma once

#include "library/rpc/RPCProtocol.h"

// get_file_transfers: the file transfers of the known projects.
class CRPCSyncTransfers : public CRPCProtocol
{
public:
    CRPCSyncTransfers();

    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;
};
