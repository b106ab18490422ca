#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "library/client/PXCTypes.h"

class CClientPage;
class CEventLogList;
class wxComboBox;
class wxDialog;
class wxWindow;

// The event log dialog's controls.
CEventLogList* EventLogList(const wxDialog& dialog);
wxComboBox* EventLogFilter(const wxDialog& dialog);
wxWindow* EventLogCopyButton(const wxDialog& dialog);

// Opens the page's event log dialog with its widget's button and runs `action` while it is shown.
void WithEventLog(const CClientPage& page, const std::function<void(wxDialog& dialog)>& action);
// Picks a filter entry as the user does; false when there is no such entry.
bool SelectFilter(wxComboBox& filter, const wxString& entry);
// One column of every row the list shows.
std::vector<wxString> ColumnTexts(const CEventLogList& list, long column);
// The bodies of the host's messages that the library holds, in its order, as shown.
std::vector<wxString> HostMessageBodies(PXCHOST host);
