#pragma once

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/CardRetirement.h"
#include "widgets/WidgetBase.h"

class CPXCTaskInstance;
class CWidgetBitmapButton;
class CWidgetDeadline;
class CWidgetProgress;
class CWidgetRemaining;
class wxBoxSizer;
class wxFlexGridSizer;
class wxStaticText;

// The card of one task instance in the active tasks list: its name and progress with the task's buttons,
// and, expanded, its application, progress, remaining time, deadline and status. The card shows while the
// task has an active task, or ended in an error the user should see.
class CWidgetActiveTask : public CWidgetBase
{
public:
    CWidgetActiveTask(wxWindow* parent, PXCHOST host, PXCTASKINSTANCE taskInstance);

    PXCTASKINSTANCE GetTaskInstance() const { return m_taskInstance; }
    // The list no longer shows the card: it is destroyed now, or once its open dialog or question is answered.
    void Retire() { m_retirement.Retire(); }

    void CreateControlsInView() override;
    // The status line of the expanded card; empty until it was first expanded.
    wxString GetStatusText() const;
    // While the host is disconnected the card shows the task's last known state as such.
    void ShowLastKnown(bool lastKnown);

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;
    bool OnCreateBody(wxWindow* body, CSkinManager* skin) override;

private:
    void CreateBodyControls();
    void UpdateBody(const CPXCTaskInstance& record);
    void UpdateButtonBar(const CPXCTaskInstance& record);
    void UpdateHighlight(bool failed);
    void ShowRecord(const CPXCTaskInstance& record);
    enum Button
    {
        BUTTON_SHOWGRAPHICS,
        BUTTON_SHOWWEBGRAPHICS,
        BUTTON_SHOWVMCONSOLE,
        BUTTON_RESUME,
        BUTTON_SUSPEND,
        BUTTON_ABORT,
        BUTTON_VIEWDETAILS,
        BUTTON_COUNT
    };
    // Shows or hides a button of the bar; true when that changed it.
    bool ShowButton(Button which, bool show);
    // Runs a modal dialog or question; a card retired meanwhile is destroyed after it.
    template <class Modal> void RunModal(Modal modal);

    void OnInitialize(wxCommandEvent& event);
    void OnExpanded(wxCommandEvent& event);
    void OnCollapsed(wxCommandEvent& event);
    void OnShowGraphics(wxCommandEvent& event);
    void OnShowWebGraphics(wxCommandEvent& event);
    void OnShowVMConsole(wxCommandEvent& event);
    void OnResume(wxCommandEvent& event);
    void OnSuspend(wxCommandEvent& event);
    void OnAbort(wxCommandEvent& event);
    void OnViewDetails(wxCommandEvent& event);
    void OnTaskInstanceUpdate(CPXCTaskInstanceEvent& event);

    const PXCHOST m_host;
    const PXCTASKINSTANCE m_taskInstance;
    bool m_localHost = false; // graphics programs named by a remote host's client are not ours to run
    // The frame is built when the card first comes into view; until then these stay null.
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CWidgetProgress* m_compactProgress = nullptr;
    CWidgetBitmapButton* m_buttons[BUTTON_COUNT] = {}; // in the bar's order; null until first shown
    // The body's controls are built when the card is first expanded: most cards never are.
    wxWindow* m_body = nullptr;
    wxFlexGridSizer* m_bodySizer = nullptr;
    wxStaticText* m_applicationVersion = nullptr;
    CWidgetProgress* m_progress = nullptr;
    CWidgetRemaining* m_remaining = nullptr;
    CWidgetDeadline* m_deadline = nullptr;
    wxStaticText* m_status = nullptr;
    bool m_failed = false;
    bool m_lastKnown = false;
    CCardRetirement m_retirement{*this};
    CLibrarySubscription m_subscription;

    wxDECLARE_EVENT_TABLE();
};
