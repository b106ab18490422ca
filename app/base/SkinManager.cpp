/*
 * Decodes the program's artwork once, in the constructor, from PNG byte tables and XPM arrays
 * compiled in. Each XPM header supplies one array that is decoded into the public member of the
 * same name, and the PNG table fills the icon bundle. Windows copy these members afterwards, so
 * all decoding happens when the skin is built.
 */
#include "app/base/SkinManager.h"

#include <wx/icon.h>
#include <wx/mstream.h>

#include "resources/ApplicationIcon.h"
#include "resources/ButtonAbort.xpm"
#include "resources/ButtonAddProject.xpm"
#include "resources/ButtonMoreActions.xpm"
#include "resources/ButtonResume.xpm"
#include "resources/ButtonShowGraphics.xpm"
#include "resources/ButtonShowVMConsole.xpm"
#include "resources/ButtonShowWebGraphics.xpm"
#include "resources/ButtonSuspend.xpm"
#include "resources/ButtonUpdate.xpm"
#include "resources/ButtonViewDetails.xpm"
#include "resources/NewsCounterNews.xpm"
#include "resources/NewsCounterNotices.xpm"
#include "resources/TabHostAdded.xpm"
#include "resources/TabHostAuthenticationFailure.xpm"
#include "resources/TabHostConnected.xpm"
#include "resources/TabHostConnecting.xpm"
#include "resources/TabHostConnectionFailure.xpm"
#include "resources/TabHostDisconnected.xpm"
#include "resources/TabStatusPage.xpm"
#include "resources/WidgetCollapse.xpm"
#include "resources/WidgetExpand.xpm"

CSkinManager::CSkinManager()
{
    // The skin may be built before the program registers its image handlers (the tests build one alone).
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // Each table entry is read as a stream over memory, decoded as PNG and added to the bundle,
    // which keeps one icon per size.
    for (const auto& png : APPLICATION_ICON_PNGS)
    {
        wxMemoryInputStream stream(png.data, png.size);
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(wxImage(stream, wxBITMAP_TYPE_PNG)));
        ApplicationIcons.AddIcon(icon);
    }
    // Each assignment decodes one XPM array into its member.
    WidgetCollapse = wxImage(WidgetCollapse_xpm);
    WidgetExpand = wxImage(WidgetExpand_xpm);
    TabHostAdded = wxImage(TabHostAdded_xpm);
    TabStatusPage = wxImage(TabStatusPage_xpm);
    TabHostConnecting = wxImage(TabHostConnecting_xpm);
    TabHostConnected = wxImage(TabHostConnected_xpm);
    TabHostConnectionFailure = wxImage(TabHostConnectionFailure_xpm);
    TabHostAuthenticationFailure = wxImage(TabHostAuthenticationFailure_xpm);
    TabHostDisconnected = wxImage(TabHostDisconnected_xpm);
    ButtonAddProject = wxImage(ButtonAddProject_xpm);
    ButtonViewDetails = wxImage(ButtonViewDetails_xpm);
    NewsCounterNotices = wxImage(NewsCounterNotices_xpm);
    NewsCounterNews = wxImage(NewsCounterNews_xpm);
    ButtonUpdate = wxImage(ButtonUpdate_xpm);
    ButtonSuspend = wxImage(ButtonSuspend_xpm);
    ButtonResume = wxImage(ButtonResume_xpm);
    ButtonAbort = wxImage(ButtonAbort_xpm);
    ButtonShowGraphics = wxImage(ButtonShowGraphics_xpm);
    ButtonShowWebGraphics = wxImage(ButtonShowWebGraphics_xpm);
    ButtonShowVMConsole = wxImage(ButtonShowVMConsole_xpm);
    ButtonMoreActions = wxImage(ButtonMoreActions_xpm);
}
