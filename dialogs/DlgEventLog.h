#pragma once

#include <memory>

#include <wx/dialog.h>

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CEventLogList;
class CPlacementKeeper;
class CPXCMessage;
class wxBitmapButton;
class wxComboBox;
class wxListEvent;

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

    PXCHOST m_host;
    CLibrarySubscription m_subscription;
    std::unique_ptr<CPlacementKeeper> m_placement;
    wxBitmapButton* m_copyButton = nullptr;
    wxComboBox* m_filter = nullptr;
    CEventLogList* m_list = nullptr;

    wxDECLARE_EVENT_TABLE();
};
