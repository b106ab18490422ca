#pragma once

#include <wx/dialog.h>

#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CEventLogList;
class CPXCMessage;
class wxBitmapButton;
class wxComboBox;
class wxListEvent;
class wxMoveEvent;

// The event log of one host: its messages as they arrive, filtered by project, and copied as text.
class CDlgEventLog : public wxDialog
{
public:
    explicit CDlgEventLog(PXCHOST host);
    ~CDlgEventLog() override;

private:
    void CreateControls();
    void FillFilter();
    void FillList();
    // The filter's project name and master URL; false while the filter is off.
    bool GetFilter(wxString& name, wxString& url) const;
    static bool Passes(const CPXCMessage& message, const wxString& name, const wxString& url);
    void UpdateCopyButton();

    void OnMessageAdd(CPXCMessageEvent& event);
    void OnMessageUpdate(CPXCMessageEvent& event);
    void OnMessageDelete(CPXCMessageEvent& event);
    void OnProjectAdd(CPXCProjectEvent& event);
    void OnProjectDelete(CPXCProjectEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnFilterSelected(wxCommandEvent& event);
    void OnSelectionChanged(wxListEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnMove(wxMoveEvent& event);

    PXCHOST m_host;
    wxPoint m_position;       // where it opens
    int m_placementMoves = 3; // moves left to undo the toolkit's or window manager's placement
    wxBitmapButton* m_copyButton = nullptr;
    wxComboBox* m_filter = nullptr;
    CEventLogList* m_list = nullptr;

    wxDECLARE_EVENT_TABLE();
};
