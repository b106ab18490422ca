/*
 * Each project request here is a CRPCProjectOperation with its own request name and profile name.
 * ExecuteWith stores the project's master URL and runs Execute, and BuildRequest wraps that URL in
 * project_url inside an element named after the request. The subclasses only choose the two names
 * they pass to the inherited constructor.
 */
#pragma once

#include "library/rpc/RPCProtocol.h"

class CPXCProject;

// The requests about one project named by its URL: update, suspend, resume, detach, reset, no new tasks and
// allow new tasks.
class CRPCProjectOperation : public CRPCProtocol
{
public:
    using CRPCProtocol::CRPCProtocol;

    virtual PXCERRCODE ExecuteWith(CHost* host, int connectionIndex, const CPXCProject& project);
    wxString BuildRequest() const override;

private:
    // Set by each ExecuteWith and written into the request without escaping.
    wxString m_projectURL;
};

class CRPCProjectUpdate : public CRPCProjectOperation
{
public:
    CRPCProjectUpdate() : CRPCProjectOperation(wxS("project_update"), wxS("CRPCProjectUpdate")) {}
};

class CRPCProjectSuspend : public CRPCProjectOperation
{
public:
    CRPCProjectSuspend() : CRPCProjectOperation(wxS("project_suspend"), wxS("CRPCProjectSuspend")) {}
};

class CRPCProjectResume : public CRPCProjectOperation
{
public:
    CRPCProjectResume() : CRPCProjectOperation(wxS("project_resume"), wxS("CRPCProjectResume")) {}
};

class CRPCProjectDetach : public CRPCProjectOperation
{
public:
    CRPCProjectDetach() : CRPCProjectOperation(wxS("project_detach"), wxS("CRPCProjectDetach")) {}
};

class CRPCProjectReset : public CRPCProjectOperation
{
public:
    CRPCProjectReset() : CRPCProjectOperation(wxS("project_reset"), wxS("CRPCProjectReset")) {}
};

class CRPCProjectNoMoreWork : public CRPCProjectOperation
{
public:
    CRPCProjectNoMoreWork() : CRPCProjectOperation(wxS("project_nomorework"), wxS("CRPCProjectNoMoreWork")) {}
};

class CRPCProjectAllowMoreWork : public CRPCProjectOperation
{
public:
    CRPCProjectAllowMoreWork() : CRPCProjectOperation(wxS("project_allowmorework"), wxS("CRPCProjectAllowMoreWork")) {}
};
