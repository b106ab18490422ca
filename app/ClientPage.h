#pragma once

#include <wx/scrolwin.h>

#include "library/client/PXCTypes.h"

// The notebook page of one host. It holds the host's handle, by which the main window finds the host's tab.
class CClientPage : public wxScrolledWindow
{
public:
    CClientPage(wxWindow* parent, PXCHOST host);

    PXCHOST GetHost() const { return m_host; }

private:
    PXCHOST m_host;
};
