#pragma once

#include <wx/dialog.h>

#include "library/client/PXCTypes.h"

class wxFlexGridSizer;

// The computer of one host as the library last heard of it: name, operating system, processors, memory, disk,
// the core client's version and the coprocessors.
class CDlgHostDetails : public wxDialog
{
public:
    CDlgHostDetails(wxWindow* parent, PXCHOST host);

    // The value shown in the row of this label, empty when there is no such row.
    wxString GetRowValue(const wxString& label) const;

private:
    void CreateControls();
    void AddRow(const wxString& label, const wxString& value);

    PXCHOST m_host;
    wxFlexGridSizer* m_grid = nullptr;
};
