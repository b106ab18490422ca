#pragma once

#include <wx/iconbndl.h>
#include <wx/image.h>

// The program's artwork, built once from the pictures compiled in; windows copy what they show.
class CSkinManager : public wxObject
{
public:
    CSkinManager();

    wxIconBundle ApplicationIcons; // 16 x 16, then 32 x 32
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
};
