#pragma once

#include "library/rpc/RPCProtocol.h"

// get_messages: the event log entries after a sequence number.
class CRPCSyncMessages : public CRPCProtocol
{
public:
    explicit CRPCSyncMessages(int32_t afterSeqno);

    wxString BuildRequest() const override;
    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;

private:
    const int32_t m_afterSeqno;
};
