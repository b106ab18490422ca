/*
 * Keeps saved connections in the settings store and hands connections to the client library. Each
 * function reaches the store through the CConfigManager of CGuiServices, under the "Connections"
 * group. SaveConnection matches a host and port to an existing subgroup through
 * FindSavedConnection, GetSavedConnectionHost and ParsePortNumber, so saving again updates it
 * rather than adding a second one. Port text is checked by ParsePortNumber, which GetLocalPort
 * also relies on.
 */
#include "app/base/Connections.h"

#include <algorithm>

#include <wx/log.h>
#include <wx/utils.h>

#include "app/base/ConfigManager.h"
#include "app/base/GuiServices.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"

namespace
{
constexpr const char* CONNECTIONS_GROUP = "Connections";
} // namespace

bool LoadConnection(const wxString& host, wxString& password, wxString& port, long& connectOnStartup)
{
    CConfigManager* config = CGuiServices::Get().GetConfigManager();
    // Reading an entry enters its group, which creates it: an unknown host must not leave an empty
    // group behind that would count as a saved connection at the next start.
    if (GetSavedConnections().Index(host, false) == wxNOT_FOUND)
    {
        password.clear();
        // The port default is DEFAULT_PORT as text, matching what a missing "Port" entry reads as.
        port = wxString::Format("%ld", DEFAULT_PORT);
        connectOnStartup = 0;
        return false;
    }
    const bool havePassword = config->GetConfigPassword(CONNECTIONS_GROUP, host, "Password", wxEmptyString, password);
    const bool havePort =
        config->GetConfigValue(CONNECTIONS_GROUP, host, "Port", wxString::Format("%ld", DEFAULT_PORT), port);
    const bool haveFlag = config->GetConfigValue(CONNECTIONS_GROUP, host, "ConnectOnStartup", 0L, connectOnStartup);
    // Absent entries still get their defaults; only the result says that one was missing.
    return havePassword && havePort && haveFlag;
}

bool SaveConnection(const wxString& host, const wxString& password, const wxString& port, bool connectOnStartup)
{
    CConfigManager* config = CGuiServices::Get().GetConfigManager();
    const long portNumber = ParsePortNumber(port);
    wxString group = FindSavedConnection(host, portNumber);
    bool savedHost = true;
    // "alpha" saved on 31416 and now saved on 4000 goes to the subgroup "alpha:4000" with Host
    // "alpha"; saved again on 31416, it finds "alpha".
    if (group.empty() && GetSavedConnections().Index(host, false) != wxNOT_FOUND)
    {
        // The name holds a connection on another port, which stays.
        group = wxString::Format("%s:%ld", host, portNumber);
        savedHost = config->SetConfigValue(CONNECTIONS_GROUP, group, "Host", host);
    }
    else if (group.empty())
    {
        // A new name becomes its own subgroup with no Host entry, since GetSavedConnectionHost
        // falls back to the subgroup name.
        group = host;
    }
    const bool savedPassword = config->SetConfigPassword(CONNECTIONS_GROUP, group, "Password", password);
    const bool savedPort = config->SetConfigValue(CONNECTIONS_GROUP, group, "Port", port);
    const bool savedFlag =
        config->SetConfigValue(CONNECTIONS_GROUP, group, "ConnectOnStartup", connectOnStartup ? 1L : 0L);
    return savedHost && savedPassword && savedPort && savedFlag;
}

wxString FindSavedConnection(const wxString& host, long port)
{
    CConfigManager* config = CGuiServices::Get().GetConfigManager();
    for (const wxString& group : GetSavedConnections())
    {
        wxString savedPort;
        // The real host is compared ignoring case, and the stored port is parsed, so "04000"
        // matches 4000; a subgroup without a "Port" entry never matches.
        if (GetSavedConnectionHost(group).IsSameAs(host, false) &&
            config->GetConfigValue(CONNECTIONS_GROUP, group, "Port", wxString::Format("%ld", DEFAULT_PORT),
                                   savedPort) &&
            ParsePortNumber(savedPort) == port)
            return group;
    }
    return wxString();
}

wxString GetSavedConnectionHost(const wxString& savedName)
{
    wxString host;
    // A subgroup named by its host carries no Host entry, so the subgroup name is the default.
    CGuiServices::Get().GetConfigManager()->GetConfigValue(CONNECTIONS_GROUP, savedName, "Host", savedName, host);
    return host;
}

bool ForgetConnection(const wxString& host)
{
    // Checked first so that an unknown name does not make DeleteConfigGroup enter, and so create,
    // its group.
    if (host.empty() || GetSavedConnections().Index(host, false) == wxNOT_FOUND)
        return false;
    return CGuiServices::Get().GetConfigManager()->DeleteConfigGroup(CONNECTIONS_GROUP, host);
}

wxArrayString GetSavedConnections()
{
    wxArrayString saved;
    CGuiServices::Get().GetConfigManager()->EnumerateGroups(CONNECTIONS_GROUP, wxEmptyString, saved);
    return saved;
}

bool ConnectHost(const wxString& host, const wxString& password, long port)
{
    // A number past the port range would wrap into a valid but different port.
    if (port < 0 || port > 65535)
        return false;
    wxLogMessage("Connecting to %s on port %ld.", host, port);
    wxString secret = password;
    // After the range check the port fits int32_t unchanged.
    return CPXCClient::GetClientState()->AddHost(host, secret, static_cast<int32_t>(port), false, nullptr, true) ==
           PXCERR_SUCCESS;
}

long ParsePortNumber(const wxString& port)
{
    // Spaces at both ends are dropped, and every remaining character must be a digit, so signs,
    // "0x" and inner spaces give 0. More than five digits are refused before conversion. " 8080 "
    // gives 8080; "0" and "65536" give 0.
    const wxString text = wxString(port).Trim(true).Trim(false);
    unsigned long number = 0;
    const bool digits =
        !text.empty() && std::all_of(text.begin(), text.end(), [](wxUniChar c) { return wxIsdigit(c); });
    if (!digits || text.length() > 5 || !text.ToULong(&number, 10) || number < 1 || number > 65535)
        return 0;
    return static_cast<long>(number);
}

long GetLocalPort()
{
    wxString value;
    // An unset variable and an invalid port both fall back to DEFAULT_PORT.
    if (!wxGetEnv(PXC_LOCAL_PORT_VARIABLE, &value))
        return DEFAULT_PORT;
    const long port = ParsePortNumber(value);
    return port != 0 ? port : DEFAULT_PORT;
}

wxString GetLocalShortHostName()
{
    const wxString name = wxGetHostName();
    return name.empty() ? wxString("localhost") : name.Lower();
}
