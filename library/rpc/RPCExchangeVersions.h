#pragma once

#include "library/rpc/RPCProtocol.h"

// Announces our version and stores the core client's; runs while the host is still connecting.
class CRPCExchangeVersions : public CRPCProtocol
{
public:
    static constexpr int MAJOR = 6;
    static constexpr int MINOR = 13;
    static constexpr int RELEASE = 8;
    static constexpr uint32_t OLDEST_MAJOR = 6; // an older core client is refused

    CRPCExchangeVersions();

    PXCERRCODE Execute(CHost* host, int connectionIndex) override;
    wxString BuildRequest() const override;
    // 0 for a core client of major version 6 or later, else PXCERR_CLIENT_TOO_OLD.
    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;
};
