#pragma once

#include <vector>

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/CardList.h"
#include "widgets/WidgetActiveTask.h"
#include "widgets/WidgetBase.h"

class CPXCHostStatus;
class CWidgetBitmapButton;
class wxBoxSizer;

// The host's active tasks: one card per task instance, sorted by name, and the buttons that suspend and
// resume all of the host's computing. Task instances are synchronized every second while it is expanded.
class CWidgetActiveTasks : public CWidgetBase
{
public:
    CWidgetActiveTasks(wxWindow* parent, PXCHOST host);

    bool SendIdleEvents(wxIdleEvent& event) override { return m_cards.SendIdleEvents(event); }

    // The cards in their order on the page.
    const std::vector<CWidgetActiveTask*>& GetPanels() const { return m_cards.GetCards(); }
    // While the host is disconnected every card shows its task's last known state as such.
    void ShowLastKnown(bool lastKnown);
    // The title counts the host's failed tasks.
    void ShowFailedCount(int failed);

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;
    bool OnCreateBody(wxWindow* body, CSkinManager* skin) override;

private:
    void ApplyButtonRule(const CPXCHostStatus& status);

    void OnInitialize(wxCommandEvent& event);
    void OnExpanded(wxCommandEvent& event);
    void OnCollapsed(wxCommandEvent& event);
    void OnLayoutChanged(wxCommandEvent& event);
    void OnResumeTasks(wxCommandEvent& event);
    void OnSuspendTasks(wxCommandEvent& event);
    void OnHostStatusUpdate(CPXCHostStatusEvent& event);
    void OnTaskInstanceAdd(CPXCTaskInstanceEvent& event);
    void OnTaskInstanceDelete(CPXCTaskInstanceEvent& event);

    const PXCHOST m_host;
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CWidgetBitmapButton* m_resumeTasks = nullptr;
    CWidgetBitmapButton* m_suspendTasks = nullptr;
    CCardList<CWidgetActiveTask, PXCTASKINSTANCE, &CWidgetActiveTask::GetTaskInstance> m_cards;
    CLibrarySubscription m_subscription;

    wxDECLARE_EVENT_TABLE();
};
