/*
 * Authorizes one connection with the core client's nonce challenge. Authorize takes the
 * connection's lock; Auth1 asks for a nonce and keeps it in m_nonce; Auth2 sends the MD5 of nonce
 * and password and checks the reply for authorized. Both steps send through Exchange, which reuses
 * m_request and m_reply and records the exchange in that step's profile. Auth2 relies on the nonce
 * Auth1 stored, so the two must run in that order on the same object.
 */
#include "library/rpc/RPCAuthorize.h"

#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <wx/datetime.h>
#include <wx/thread.h>

#include "library/client/Host.h"
#include "library/client/LibraryTiming.h"
#include "library/rpc/RPCConnection.h"
#include "library/rpc/RPCProfile.h"
#include "library/xml/Utf16.h"
#include "library/xml/XMLDictionaryEx.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

namespace
{
// Looks one element up in a short reply; null when absent.
const CPXCXMLElementEx* FindInReply(std::u16string& reply, CPXCXMLDocumentEx& document, CPXCXMLDictionaryEx& dictionary,
                                    uint32_t nameHash)
{
    // The returned element belongs to the caller's document and dictionary, which is why they are
    // passed in: they must outlive any use of it.
    document.SetDocument(reply.data(), reply.size());
    dictionary.Parse(document);
    return dictionary.Find(nameHash);
}

// Hashes the UTF-8 form of the text, then overwrites that copy: it may hold the password.
void Digest(EVP_MD_CTX* context, const wxString& text)
{
    // The UTF-8 copy is what gets hashed, so a non-ASCII password is hashed as its UTF-8 bytes.
    wxCharBuffer bytes = text.utf8_str();
    EVP_DigestUpdate(context, bytes.data(), bytes.length());
    OPENSSL_cleanse(bytes.data(), bytes.length());
}
} // namespace

PXCERRCODE CRPCAuthorize::Authorize(CHost* host, int connectionIndex, const wxString& password)
{
    // Each step has its own profile, found or created on the host by name.
    CRPCProfile* profile1 = host->FindOrCreateRPCProfile(wxS("CRPCAuthorize1"));
    CRPCProfile* profile2 = host->FindOrCreateRPCProfile(wxS("CRPCAuthorize2"));
    CRPCConnection& connection = host->GetConnection(connectionIndex);

    wxMutexLocker lock(connection.GetLock());
    // Auth2 runs only after a successful Auth1, and under the same lock.
    PXCERRCODE result = Auth1(connection, *profile1);
    if (result == PXCERR_SUCCESS)
        result = Auth2(password, connection, *profile2);
    return result;
}

PXCERRCODE CRPCAuthorize::Exchange(CRPCConnection& connection, CRPCProfile& profile, const wxString& request)
{
    const wxDateTime start = CLibraryTiming::Now();
    // Both buffers are emptied and then reserved from this profile's last exchange sizes.
    m_request.clear();
    m_reply.clear();
    profile.Reserve(m_request, m_reply);
    m_request.append(request);
    PXCERRCODE result = connection.SendRequest(m_request);
    if (result == PXCERR_SUCCESS)
        result = connection.ReceiveReply(m_reply);
    // This is recorded on failure too, with whatever lengths were reached.
    profile.Record(start, m_request.length(), m_reply.length());
    return result;
}

PXCERRCODE CRPCAuthorize::Auth1(CRPCConnection& connection, CRPCProfile& profile)
{
    // Cleared first, so a failed auth1 leaves no stale nonce for Auth2.
    m_nonce.clear();
    PXCERRCODE result =
        Exchange(connection, profile, wxS("<boinc_gui_rpc_request>\n  <auth1/>\n</boinc_gui_rpc_request>\n"));
    if (result != PXCERR_SUCCESS)
        return result;

    CPXCXMLDocumentEx document;
    CPXCXMLDictionaryEx dictionary;
    const CPXCXMLElementEx* nonce = FindInReply(m_reply, document, dictionary, XmlHash("nonce"));
    // A missing or empty nonce counts as an authentication failure, not a socket error.
    if (!nonce || nonce->GetValueLength() <= 0)
        return PXCERR_AUTHENTICATION_FAILED;
    m_nonce = Utf16ToString(nonce->GetValue(), static_cast<size_t>(nonce->GetValueLength()));
    return PXCERR_SUCCESS;
}

PXCERRCODE CRPCAuthorize::Auth2(const wxString& password, CRPCConnection& connection, CRPCProfile& profile)
{
    PXCERRCODE result = Exchange(connection, profile,
                                 wxString::Format(wxS("<boinc_gui_rpc_request>\n  <auth2>\n    <nonce_hash>%s"
                                                      "</nonce_hash>\n  </auth2>\n</boinc_gui_rpc_request>\n"),
                                                  NonceHash(m_nonce, password)));
    if (result != PXCERR_SUCCESS)
        return result;

    CPXCXMLDocumentEx document;
    CPXCXMLDictionaryEx dictionary;
    const CPXCXMLElementEx* authorized = FindInReply(m_reply, document, dictionary, XmlHash("authorized"));
    // Only a value whose first unit is '1' authorizes; "0" or an empty element fails.
    if (!authorized || authorized->GetValueLength() <= 0 || authorized->GetValue()[0] != u'1')
        return PXCERR_AUTHENTICATION_FAILED;
    return PXCERR_SUCCESS;
}

wxString CRPCAuthorize::NonceHash(const wxString& nonce, const wxString& password)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    // Any OpenSSL failure gives an empty string, which Auth2 then sends as the nonce hash.
    if (!context || !EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr))
        return wxString();
    Digest(context.get(), nonce);
    Digest(context.get(), password);
    if (!EVP_DigestFinal_ex(context.get(), digest, &digestLength))
        return wxString();

    static const char HEX[] = "0123456789abcdef";
    wxString hash;
    hash.reserve(2 * digestLength);
    // For example, a digest byte 0xa7 gives HEX[0xa] then HEX[0x7], "a7"; MD5's 16 bytes give 32
    // digits.
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        hash += HEX[digest[i] >> 4];
        hash += HEX[digest[i] & 0x0F];
    }
    return hash;
}
