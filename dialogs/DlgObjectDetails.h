#pragma once

#include <vector>

#include <wx/dialog.h>

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"

// A dialog of one object of a host: built with its controls, filled from the object's record, and following the
// object's events while it is open. The derived dialog's event table routes those events.
class CDlgObjectDetails : public wxDialog
{
protected:
    CDlgObjectDetails() = default;

    // At the end of the derived constructor: creates the window, its controls and their values, and registers for
    // the object's events of these types.
    void Open(wxWindowID id, const wxString& title, const wxSize& size, PXCHOST host, const void* object,
              std::vector<wxEventType> events);

    virtual void CreateControls() = 0;
    // Shows the object's current record. A failed fetch shows an empty record at opening and leaves the values
    // as they were afterwards.
    virtual void Fill(bool opening) = 0;

private:
    CLibrarySubscription m_subscription;
};
