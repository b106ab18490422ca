#pragma once

#include "library/rpc/RPCProtocol.h"

// get_notices: the notices after a sequence number.
class CRPCSyncNotifications : public CRPCProtocol
{
public:
    explicit CRPCSyncNotifications(int32_t afterSeqno);

    wxString BuildRequest() const override;
    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;

private:
    const int32_t m_afterSeqno;
};
