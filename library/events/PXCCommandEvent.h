#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include "library/client/PXCCommand.h"
#include "library/client/ProjectAttachResult.h"

// How a posted command ended, on the host it was posted for: everything a window needs to tell the user what
// was asked, where, and why it failed.
class CPXCCommandEvent : public wxEvent
{
public:
    CPXCCommandEvent(wxEventType type, const CPXCCommand& command, const wxString& what)
        : wxEvent(wxID_ANY, type), m_host(command.GetHost()), m_kind(command.GetKind()),
          m_subject(command.GetSubject()), m_sender(command.GetSender()), m_masterURL(command.GetMasterURL()),
          m_what(what)
    {
    }

    wxEvent* Clone() const override { return new CPXCCommandEvent(*this); }

    PXCHOST GetHostHandle() const { return m_host; }
    CPXCCommand::Kind GetCommandKind() const { return m_kind; }
    // The task instance, transfer or project the command named; null for the host's own commands.
    const void* GetSubject() const { return m_subject; }
    // Who posted the command (CPXCCommand::SetSender); null when no one said.
    const void* GetSender() const { return m_sender; }
    // The project an attach named.
    const wxString& GetMasterURL() const { return m_masterURL; }
    // The request as the window named it when it posted the command ("suspend task wu_a_0").
    const wxString& GetWhat() const { return m_what; }
    PXCERRCODE GetResult() const { return m_result; }
    // The core client's own words for a refusal; empty when it gave none.
    const wxString& GetReason() const { return m_reason; }
    // How an attach ended; empty for the other commands.
    const CProjectAttachResult& GetAttachResult() const { return m_attach; }

    void SetAnswer(PXCERRCODE result, const wxString& reason, const CProjectAttachResult& attach)
    {
        m_result = result;
        m_reason = reason;
        m_attach = attach;
    }

private:
    // The command without its account key, which never leaves the worker.
    PXCHOST m_host;
    CPXCCommand::Kind m_kind;
    const void* m_subject;
    const void* m_sender;
    wxString m_masterURL;
    wxString m_what;
    PXCERRCODE m_result = PXCERR_SUCCESS;
    wxString m_reason;
    CProjectAttachResult m_attach;
};
