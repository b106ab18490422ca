#pragma once

#include "dialogs/NotificationsPanel.h"

// The deleted items: the notices marked deleted, which Undelete moves back to the inbox.
class CNotificationsGarbagePanel : public CNotificationsPanel
{
public:
    CNotificationsGarbagePanel(wxWindow* parent, PXCHOST host);

    wxButton* GetOpenButton() const { return m_open; }
    wxButton* GetUndeleteButton() const { return m_undelete; }

protected:
    bool Takes(const CPXCNotification& notice) const override;
    void ApplyButtonRule() override;

private:
    void OnUndelete(wxCommandEvent& event);

    wxButton* m_open = nullptr;
    wxButton* m_undelete = nullptr;

    wxDECLARE_EVENT_TABLE();
};
