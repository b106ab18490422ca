/*
 * One request class carries the mode and duration, and three subclasses differ only in request tag
 * and profile name. As a result, CPU, GPU and network mode changes each keep a profile of their
 * own.
 */
#pragma once

#include "library/rpc/RPCProtocol.h"

// set_run_mode, set_gpu_mode and set_network_mode: a mode for a number of seconds (0: until changed).
class CRPCSetModeOperation : public CRPCProtocol
{
public:
    using CRPCProtocol::CRPCProtocol;

    // The fields are set before Execute so that BuildRequest sees them; the object keeps the last
    // values sent.
    virtual PXCERRCODE ExecuteWith(CHost* host, int connectionIndex, int32_t mode, int32_t duration);
    wxString BuildRequest() const override;

private:
    // Zero until ExecuteWith sets them.
    int32_t m_mode = 0;
    int32_t m_duration = 0;
};

class CRPCSetModeCPU : public CRPCSetModeOperation
{
public:
    CRPCSetModeCPU() : CRPCSetModeOperation(wxS("set_run_mode"), wxS("CRPCSetModeCPU")) {}
};

class CRPCSetModeGPU : public CRPCSetModeOperation
{
public:
    CRPCSetModeGPU() : CRPCSetModeOperation(wxS("set_gpu_mode"), wxS("CRPCSetModeGPU")) {}
};

class CRPCSetModeNetwork : public CRPCSetModeOperation
{
public:
    CRPCSetModeNetwork() : CRPCSetModeOperation(wxS("set_network_mode"), wxS("CRPCSetModeNetwork")) {}
};
