/*
 * Sends the exchange_versions request built from the class constants, then stores on the host the
 * major, minor and release the core client sends back.
 */
#include "library/rpc/RPCExchangeVersions.h"

#include "library/client/Host.h"
#include "library/xml/XMLDictionaryEx.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLHash.h"
#include "library/xml/XMLValue.h"

CRPCExchangeVersions::CRPCExchangeVersions() : CRPCProtocol(wxS("exchange_versions"), wxS("CRPCExchangeVersions")) {}

PXCERRCODE CRPCExchangeVersions::Execute(CHost* host, int connectionIndex)
{
    return ExecuteUnchecked(host, connectionIndex);
}

wxString CRPCExchangeVersions::BuildRequest() const
{
    // With the current constants this sends major 6, minor 13 and release 8 between the request
    // header and footer.
    return wxString::Format(
        wxS("%s\n  <%s>\n    <major>%d</major>\n    <minor>%d</minor>\n    <release>%d</release>\n  </%s>\n%s\n"),
        GetRequestHeader(), GetName(), MAJOR, MINOR, RELEASE, GetName(), GetRequestFooter());
}

PXCERRCODE CRPCExchangeVersions::ParseReply(CHost* host, std::u16string& reply)
{
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    CPXCXMLDictionaryEx dictionary;
    dictionary.Parse(document);
    // The version is stored on the host before the check, so a refused client's version is still
    // recorded. For example, major 5 is stored and gives PXCERR_CLIENT_TOO_OLD.
    const uint32_t major = XmlToULong(dictionary.Find(XmlHash("major")));
    host->SetClientVersion(major, XmlToULong(dictionary.Find(XmlHash("minor"))),
                           XmlToULong(dictionary.Find(XmlHash("release"))));
    return major >= OLDEST_MAJOR ? PXCERR_SUCCESS : PXCERR_CLIENT_TOO_OLD;
}
