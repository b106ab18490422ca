/*
 * Turns a failed connect to a core client into one or two sentences telling the user what to do.
 * Four library results get their own text. A library timeout is treated as the system's ETIMEDOUT.
 * Every other failure is described by the system error number behind the socket failure.
 */
#include "app/ConnectFailure.h"

#include <cerrno>
#include <cstring>

#include <wx/intl.h>

wxString DescribeConnectFailure(const wxString& host, const wxString& port, PXCERRCODE result, int systemError)
{
    // Only these four results are explained by the result alone. Any other result falls through to
    // the system error, so its text depends wholly on `systemError`.
    switch (result)
    {
    case PXCERR_HOSTNAME_UNRESOLVED:
        return wxString::Format(_("The host name \"%s\" was not found. Check its spelling, or enter the "
                                  "computer's address instead."),
                                host);
    case PXCERR_INVALID_PORT:
        return wxString::Format(_("The port of %s is not valid. Enter a number from 1 to 65535; core clients "
                                  "use 31416 unless told otherwise."),
                                host);
    case PXCERR_AUTHENTICATION_FAILED:
        return wxString::Format(_("The core client on %s did not accept the password. Enter the password from "
                                  "the file gui_rpc_auth.cfg in its data directory."),
                                host);
    case PXCERR_CLIENT_TOO_OLD:
        return wxString::Format(_("The core client on %s is too old for this program, which needs version 6 or "
                                  "later. Update the core client on that computer."),
                                host);
    case PXCERR_CONNECT_TIMEOUT:
        // A timeout from the library carries no system error of its own; setting ETIMEDOUT gives
        // it the same "did not answer" text as a socket timeout.
        systemError = ETIMEDOUT;
        break;
    default:
        break;
    }
    switch (systemError)
    {
    case ECONNREFUSED:
        return wxString::Format(_("Nothing accepts connections on %s port %s: the core client is not running "
                                  "there, or it uses another port. Start it (on Debian: sudo systemctl start "
                                  "boinc-client) or check the port."),
                                host, port);
    case ETIMEDOUT:
    case EAGAIN:
    case EHOSTUNREACH:
    case ENETUNREACH:
        return wxString::Format(_("%s did not answer on port %s. Check that the computer is on and reachable, "
                                  "and that no firewall blocks that port."),
                                host, port);
    // Reached when neither the result nor a system error explains the failure; the text points the
    // user at the core client's list of allowed computers.
    case 0:
        return wxString::Format(_("The core client on %s closed the connection. A core client accepts other "
                                  "computers only when they are listed in remote_hosts.cfg in its data directory "
                                  "(or when it was started with --allow_remote_gui_rpc); add this computer and "
                                  "restart it."),
                                host);
    default:
        // Any other error number is shown through strerror, after the host and port, e.g. "The
        // connection to pc port 31416 failed: " and then the system's text.
        return wxString::Format(_("The connection to %s port %s failed: %s."), host, port,
                                wxString(std::strerror(systemError)));
    }
}
