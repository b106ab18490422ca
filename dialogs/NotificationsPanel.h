#pragma once

#include <vector>

#include <wx/panel.h>

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CPXCNotification;
class wxBoxSizer;
class wxButton;
class wxListCtrl;
class wxListEvent;

// A page of the notifications dialog: a list of the host's notices newest first, each row found again by its
// notice handle, and a column of buttons. The pages differ in which notices they take (deleted or not), how a
// row looks and which buttons they show. Rows follow the library's notices and the store's marks live.
class CNotificationsPanel : public wxPanel
{
public:
    PXCHOST GetHost() const { return m_host; }
    wxListCtrl* GetList() const { return m_list; }
    // The notice of the selected row; null when none is selected.
    PXCNOTIFICATION GetSelectedNotification() const;

protected:
    static constexpr wxWindowID ID_OPEN = 10002; // on both pages

    CNotificationsPanel(wxWindow* parent, PXCHOST host);

    // Lays out the list and the button column; the derived page then adds its buttons.
    void CreateList(wxWindowID id);
    wxButton* AddButton(wxWindowID id, const wxString& label);
    // Once the buttons are there: fills the list and starts following the host's notices.
    void Initialize();

    // Tells the user, in the dialog, when a mark could not be saved.
    void TellIfUnsaved(bool saved);

    virtual bool Takes(const CPXCNotification& notice) const = 0;
    virtual void StyleRow(long row, const CPXCNotification& notice);
    virtual void ApplyButtonRule() = 0;

    wxListCtrl* m_list = nullptr;

private:
    void FillList();
    long InsertRow(PXCNOTIFICATION handle, const CPXCNotification& notice);
    void FillRow(long row, const CPXCNotification& notice);
    void WidenColumns(long row);
    void SortRows();
    long FindRow(PXCNOTIFICATION handle) const;

    void OnNotificationAdd(CPXCNotificationEvent& event);
    void OnNotificationUpdate(CPXCNotificationEvent& event);
    void OnNotificationDelete(CPXCNotificationEvent& event);
    void OnSelectionChanged(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnOpen(wxCommandEvent& event);
    void Open();

    PXCHOST m_host;
    CLibrarySubscription m_subscription;
    wxBoxSizer* m_buttonSizer = nullptr;
    std::vector<wxButton*> m_buttons;

    wxDECLARE_EVENT_TABLE();
};
