#include "app/base/SkinManager.h"

#include <wx/icon.h>

#include "resources/ApplicationIcon16.xpm"
#include "resources/ApplicationIcon32.xpm"
#include "resources/ButtonAbort.xpm"
#include "resources/ButtonAddProject.xpm"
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
    ApplicationIcons.AddIcon(wxIcon(ApplicationIcon16_xpm));
    ApplicationIcons.AddIcon(wxIcon(ApplicationIcon32_xpm));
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
}
