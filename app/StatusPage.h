#pragma once

#include <map>
#include <vector>

#include <wx/datetime.h>
#include <wx/listbase.h>
#include <wx/panel.h>

#include "app/FrontPageReload.h"
#include "app/HostTable.h"
#include "app/base/LibrarySubscription.h"
#include "library/events/PXCEvent.h"

class CVirtualList;
class wxButton;
class wxCommandEvent;
class wxHtmlLinkEvent;
class wxHtmlWindow;
class wxUpdateUIEvent;

// The notebook's first page: every saved or added host in one row with its state, its work and its activity,
// and a link that opens the connection dialog. It counts again only what changed, a few times a second at most.
class CStatusPage : public wxPanel
{
public:
    explicit CStatusPage(wxWindow* parent);

    wxHtmlWindow* GetHtmlWindow() const { return m_htmlWindow; }
    CVirtualList* GetList() const { return m_list; }
    const CHostTable& GetTable() const { return m_table; }

    // The hosts of the selected rows that are added (a saved connection alone has none).
    std::vector<PXCHOST> GetSelectedHosts() const;
    // Brings the tab of the focused host to the front; false when it has none.
    bool OpenSelectedHost();
    // Asks once, then forgets the saved connections of the selected rows.
    void ForgetSelectedHosts();
    // Whether a selected host waits for a retry or is disconnected.
    bool CanReconnectSelectedHosts() const;
    // Connects each selected host that waits for a retry or is disconnected again at once.
    void ReconnectSelectedHosts();

    // Reads the library again if events came while another tab was in front.
    void RefreshIfStale();

private:
    void CreateControls();
    void HeardFrom(PXCHOST host);
    void ScheduleReload();
    void Reload();

    void OnFill(wxCommandEvent& event);
    void OnLinkClicked(wxHtmlLinkEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnListKey(wxListEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnForget(wxCommandEvent& event);
    void OnReconnect(wxCommandEvent& event);
    void OnUpdateReconnect(wxUpdateUIEvent& event);
    void OnHostEvent(CPXCHostEvent& event);
    void OnHostStatusEvent(CPXCHostStatusEvent& event);
    void OnProjectEvent(CPXCProjectEvent& event);
    void OnTaskInstanceEvent(CPXCTaskInstanceEvent& event);
    void OnNotificationEvent(CPXCNotificationEvent& event);

    wxHtmlWindow* m_htmlWindow = nullptr;
    CVirtualList* m_list = nullptr;
    wxButton* m_open = nullptr;
    wxButton* m_forget = nullptr;
    wxButton* m_reconnect = nullptr;
    CHostTable m_table;
    wxListItemAttr m_failedAttr;
    std::map<PXCHOST, wxDateTime> m_lastContact;
    CFrontPageReload m_reload{*this, [this] { Reload(); }};
    CLibrarySubscription m_subscription;

    wxDECLARE_EVENT_TABLE();
};
