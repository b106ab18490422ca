#pragma once

#include "library/rpc/RPCProtocol.h"

class CPXCProject;

// project_update, project_suspend and project_resume for one project.
class CRPCProjectOperation : public CRPCProtocol
{
public:
    using CRPCProtocol::CRPCProtocol;

    virtual PXCERRCODE ExecuteWith(CHost* host, int connectionIndex, const CPXCProject& project);
    wxString BuildRequest() const override;

private:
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
