#pragma once

#include "library/rpc/RPCProtocol.h"

// get_results: refreshes the known task instances; new ones arrive with get_state.
class CRPCSyncTaskInstances : public CRPCProtocol
{
public:
    CRPCSyncTaskInstances();

    wxString BuildRequest() const override;
    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;
};
