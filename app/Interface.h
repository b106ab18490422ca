#pragma once

#include <array>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/frame.h>

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CClientPage;
class CDesktopAlerts;
class CPreferences;
struct CAlert;
class CPlacementKeeper;
class wxBookCtrlEvent;
class wxImageList;
class wxMenuBar;
class wxNotebook;

// The main window: a notebook with the status page and one tab per host, whose picture follows the
// host's connection state.
class CInterface : public wxFrame
{
public:
    // The tab pictures, in the order they are added to the notebook's image list.
    enum class TabImage
    {
        HostAdded,
        StatusPage,
        Connecting,
        Connected,
        ConnectionFailure,
        AuthenticationFailure,
        Disconnected,
    };

    CInterface();
    ~CInterface() override;

    wxNotebook* GetNotebook() const { return m_notebook; }
    int GetTabImage(TabImage image) const { return m_tabImages[static_cast<size_t>(image)]; }
    // The notebook page index of the host's tab, or wxNOT_FOUND.
    int FindHostPage(PXCHOST host) const;
    // The host's page, or null.
    CClientPage* FindClientPage(PXCHOST host) const;
    // Removes the saved connection and its password, and the tab of its host unless the host is connected.
    void ForgetSavedConnection(const wxString& savedName);
    // Brings the window forward at what a desktop notification was about: the host's tab, the host's notices,
    // or for several hosts All tasks or the overview.
    void ShowAlertPlace(const CAlert& alert);
    CDesktopAlerts* GetDesktopAlerts() const { return m_alerts.get(); }

private:
    void CreateMenus();
    void CreateNotebook();
    void ConnectSavedHosts(const wxArrayString& savedHosts);
    void AskToConnectLocalHost();
    // The name the host was connected by, or false when the host is gone.
    bool GetHostName(const CPXCHostEvent& event, wxString& name) const;
    // The connection's name, with its port when another connection has the same name.
    wxString GetTabLabel(PXCHOST host) const;
    // The saved connection's name for the host, or empty.
    wxString FindSavedHost(PXCHOST host) const;
    // The host whose tab is in front, or null.
    PXCHOST GetCurrentHost() const;
    // What the Host menu acts on: the current host, or the hosts selected on the overview.
    std::vector<PXCHOST> GetMenuHosts() const;
    // Gives the host's tab the picture; false when the host is gone.
    bool ShowHostState(const CPXCHostEvent& event, TabImage image, wxString& name);
    void OpenConnectionDialog(const wxString& hostName, const wxString& note);
    // Why the host's last connect failed, for the user; also logged and shown on the host's page.
    wxString ReportConnectFailure(PXCHOST host, const wxString& name);
    void UpdateConnectionLine(PXCHOST host);
    void SetHostPageStatus(PXCHOST host, const wxString& status);

    void OnInit(wxCommandEvent& event);
    void OnNewConnection(wxCommandEvent& event);
    void OnForgetConnection(wxCommandEvent& event);
    void OnHistory(wxCommandEvent& event);
    void OnNextTab(wxCommandEvent& event);
    void OnSelectTab(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnReconnectNow(wxCommandEvent& event);
    void OnHostMode(wxCommandEvent& event);
    void OnUpdateHostMenu(wxUpdateUIEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnHostAdd(CPXCHostEvent& event);
    void OnHostConnecting(CPXCHostEvent& event);
    void OnHostConnected(CPXCHostEvent& event);
    void OnHostDisconnected(CPXCHostEvent& event);
    void OnHostConnectionFailure(CPXCHostEvent& event);
    void OnHostAuthenticationFailure(CPXCHostEvent& event);
    void OnHostVersionFailure(CPXCHostEvent& event);

    wxMenuBar* m_menuBar = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxImageList* m_imageList = nullptr; // the notebook uses it without owning it
    std::array<int, 7> m_tabImages{};
    CLibrarySubscription m_subscription;
    std::unique_ptr<CPlacementKeeper> m_placement; // from creation until the window manager placed it
    std::unique_ptr<CDesktopAlerts> m_alerts;      // from OnInit
    std::unique_ptr<CPreferences> m_preferences;   // from its first showing

    wxDECLARE_EVENT_TABLE();
};
