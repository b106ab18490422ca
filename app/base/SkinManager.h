#pragma once

#include <wx/iconbndl.h>
#include <wx/image.h>

// The program's artwork, built once from the pictures compiled in; windows copy what they show.
class CSkinManager : public wxObject
{
public:
    CSkinManager();

    wxIconBundle ApplicationIcons; // 16, 24, 32, 48, 64, 128 and 256 pixels square, smallest first
    wxImage WidgetCollapse;
    wxImage WidgetExpand;
    wxImage TabHostAdded;
    wxImage TabStatusPage;
    wxImage TabHostConnecting;
    wxImage TabHostConnected;
    wxImage TabHostConnectionFailure;
    wxImage TabHostAuthenticationFailure;
    wxImage TabHostDisconnected;
    wxImage ButtonAddProject;
    wxImage ButtonViewDetails;
    wxImage NewsCounterNotices;
    wxImage NewsCounterNews;
    wxImage ButtonUpdate;
    wxImage ButtonSuspend;
    wxImage ButtonResume;
    wxImage ButtonAbort;
    wxImage ButtonShowGraphics;
    wxImage ButtonShowWebGraphics;
    wxImage ButtonShowVMConsole;
    wxImage ButtonMoreActions;
};
