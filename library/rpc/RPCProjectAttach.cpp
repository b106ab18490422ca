/*
 * Builds the project_attach request from a master URL, an account key and a project name, escaping
 * each one. Also parses project_attach_poll replies element by element. The account key is wiped
 * from its escaped copy once the request is formatted, and from the member when the object is
 * destroyed.
 */
#include "library/rpc/RPCProjectAttach.h"

#include "library/client/WipeString.h"
#include "library/xml/Utf16.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "library/xml/XMLValue.h"

namespace
{
// These values come from the user, not from the core client, so they are escaped here.
wxString EscapeXml(const wxString& text)
{
    // For example, a&"b becomes a&amp;&quot;b; every other character is copied unchanged.
    wxString escaped;
    escaped.reserve(text.length());
    for (const wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case '&':
            escaped += wxS("&amp;");
            break;
        case '<':
            escaped += wxS("&lt;");
            break;
        case '>':
            escaped += wxS("&gt;");
            break;
        case '"':
            escaped += wxS("&quot;");
            break;
        case '\'':
            escaped += wxS("&apos;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
} // namespace

CRPCProjectAttach::CRPCProjectAttach() : CRPCProtocol(wxS("project_attach"), wxS("CRPCProjectAttach")) {}

CRPCProjectAttach::~CRPCProjectAttach()
{
    WipeString(m_accountKey);
    WipeRequest();
}

PXCERRCODE CRPCProjectAttach::ExecuteWith(CHost* host, int connectionIndex, const wxString& masterURL,
                                          const wxString& accountKey, const wxString& projectName)
{
    // Kept in members for BuildRequest, which takes no arguments.
    m_masterURL = masterURL;
    m_accountKey = accountKey;
    m_projectName = projectName;
    return Execute(host, connectionIndex);
}

wxString CRPCProjectAttach::BuildRequest() const
{
    // The escaped key is a second copy of the secret, wiped once it is in the request.
    wxString key = EscapeXml(m_accountKey);
    wxString request = wxString::Format(wxS("%s\n  <%s>\n    <project_url>%s</project_url>\n    <authenticator>%s"
                                            "</authenticator>\n    <project_name>%s</project_name>\n  </%s>\n%s\n"),
                                        GetRequestHeader(), GetName(), EscapeXml(m_masterURL), key,
                                        EscapeXml(m_projectName), GetName(), GetRequestFooter());
    WipeString(key);
    return request;
}

CRPCProjectAttachPoll::CRPCProjectAttachPoll() : CRPCProtocol(wxS("project_attach_poll"), wxS("CRPCProjectAttachPoll"))
{
}

PXCERRCODE CRPCProjectAttachPoll::ParseReply(CHost*, std::u16string& reply)
{
    // Being case labels, these hashes must be distinct: two names with the same hash would not
    // compile.
    constexpr uint32_t ATTACH_REPLY = XmlHash("project_attach_reply");
    constexpr uint32_t ERROR_NUM = XmlHash("error_num");
    constexpr uint32_t MESSAGE = XmlHash("message");
    constexpr uint32_t UNAUTHORIZED = XmlHash("unauthorized");
    constexpr uint32_t ERROR = XmlHash("error");

    // Stays PXCERR_FAILURE unless project_attach_reply or unauthorized appears; if both appear,
    // the later one in the reply wins.
    PXCERRCODE result = PXCERR_FAILURE;
    // Reset on each parse so that the number and messages of an earlier poll do not remain.
    m_errorNumber = 0;
    m_messages.clear();
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    CPXCXMLElementEx element;
    // Names not listed in the switch are skipped.
    while (document.GetNextElement(element))
    {
        switch (element.GetNameHash())
        {
        case ATTACH_REPLY:
            result = PXCERR_SUCCESS;
            break;
        case ERROR_NUM:
            m_errorNumber = XmlToLong(&element);
            break;
        case MESSAGE:
            m_messages.push_back(XmlToString(&element));
            break;
        case UNAUTHORIZED:
            result = PXCERR_UNAUTHORIZED;
            break;
        case ERROR:
            m_errorMessage = Utf16ToString(element.GetValue(), element.GetValueLength());
            break;
        }
    }
    return result;
}
