#pragma once

#include <wx/dialog.h>

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CDlgStaticText;
class wxHtmlWindow;
class wxGenericHyperlinkCtrl;
class wxHyperlinkEvent;

// A notice's text for the HTML view: line breaks as <BR>, and each _("...") marker replaced by the
// translation of its text.
wxString PrepareNotificationHtml(const wxString& text);

// One notice: its project, its link, its subject and its text. The text is HTML from a project's server: the
// view loads nothing it names and follows no link itself; web links open in the browser.
class CDlgNotification : public wxDialog
{
public:
    CDlgNotification(PXCHOST host, PXCNOTIFICATION notification);

    wxGenericHyperlinkCtrl* GetLink() const { return m_link; }
    wxHtmlWindow* GetHtmlWindow() const { return m_html; }

private:
    void CreateControls();
    void FillValues();

    void OnNotificationUpdate(CPXCNotificationEvent& event);
    void OnLinkClicked(wxHyperlinkEvent& event);
    void OnFailureShow(wxCommandEvent& event);

    PXCHOST m_host;
    PXCNOTIFICATION m_notification;
    CLibrarySubscription m_subscription;
    CDlgStaticText* m_project = nullptr;
    wxGenericHyperlinkCtrl* m_link = nullptr;
    CDlgStaticText* m_subject = nullptr;
    wxHtmlWindow* m_html = nullptr;

    wxDECLARE_EVENT_TABLE();
};
