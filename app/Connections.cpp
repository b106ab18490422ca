#include "app/Connections.h"

#include <cwchar>

#include <wx/utils.h>

#include "app/BOINCGUIApp.h"
#include "app/ConfigManager.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"

namespace
{
constexpr const char* CONNECTIONS_GROUP = "Connections";
constexpr long DEFAULT_PORT = 31416;
} // namespace

bool LoadConnection(const wxString& host, wxString& password, wxString& port, long& connectOnStartup)
{
    CConfigManager* config = wxGetApp().GetConfigManager();
    // Reading an entry enters its group, which creates it: an unknown host must not leave an empty
    // group behind that would count as a saved connection at the next start.
    wxArrayString saved;
    config->EnumerateGroups(CONNECTIONS_GROUP, wxEmptyString, saved);
    if (saved.Index(host, false) == wxNOT_FOUND)
    {
        password.clear();
        port = wxString::Format("%ld", DEFAULT_PORT);
        connectOnStartup = 0;
        return false;
    }
    const bool havePassword = config->GetConfigPassword(CONNECTIONS_GROUP, host, "Password", wxEmptyString, password);
    const bool havePort =
        config->GetConfigValue(CONNECTIONS_GROUP, host, "Port", wxString::Format("%ld", DEFAULT_PORT), port);
    const bool haveFlag = config->GetConfigValue(CONNECTIONS_GROUP, host, "ConnectOnStartup", 0L, connectOnStartup);
    return havePassword && havePort && haveFlag;
}

bool SaveConnection(const wxString& host, const wxString& password, const wxString& port, bool connectOnStartup)
{
    CConfigManager* config = wxGetApp().GetConfigManager();
    const bool savedPassword = config->SetConfigPassword(CONNECTIONS_GROUP, host, "Password", password);
    const bool savedPort = config->SetConfigValue(CONNECTIONS_GROUP, host, "Port", port);
    const bool savedFlag =
        config->SetConfigValue(CONNECTIONS_GROUP, host, "ConnectOnStartup", connectOnStartup ? 1L : 0L);
    return savedPassword && savedPort && savedFlag;
}

bool ConnectHost(const wxString& host, const wxString& password, long port)
{
    // A number past the port range would wrap into a valid but different port.
    if (port < 0 || port > 65535)
        return false;
    wxString secret = password;
    return CPXCClient::GetClientState()->AddHost(host, secret, static_cast<int32_t>(port), false) == PXCERR_SUCCESS;
}

long ParsePortNumber(const wxString& port)
{
    return std::wcstol(port.wc_str(), nullptr, 10);
}

wxString GetLocalShortHostName()
{
    const wxString name = wxGetHostName();
    return name.empty() ? wxString("localhost") : name.Lower();
}
