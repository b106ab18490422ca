/*
 * Turns numbers and states reported by the core client into translated display text. Byte counts,
 * rates and FLOP counts scale to the largest unit the value reaches, through small tables of
 * divisor and format. Task and transfer status walk ordered checks in which the first that holds
 * gives the text, reading host and project state from the CFormatContext. DecodeClientText undoes
 * character references in client strings, collecting runs of byte references so that UTF-8 written
 * that way comes out as whole characters.
 */
#include "app/base/DisplayFormat.h"

#include <string>

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/strconv.h>

#include "app/base/FormatContext.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/PXCTransfer.h"

namespace
{
// Binary units: a KB here is 1024 bytes.
constexpr double KIBI = 1024.0;
constexpr double MEBI = KIBI * 1024.0;
constexpr double GIBI = MEBI * 1024.0;
constexpr double TEBI = GIBI * 1024.0;

// A divisor with a format for one value and one for a pair; the pair format is null where unused.
struct CUnit
{
    double divisor;
    const char* one;
    const char* two;
};

const CUnit& ByteUnit(double value)
{
    // Ordered from the largest unit, so the first divisor the value reaches wins: 1536 gives "1.50
    // KB".
    static const CUnit units[] = {
        {TEBI, wxTRANSLATE("%0.2f TB"), wxTRANSLATE("%0.2f/%0.2f TB")},
        {GIBI, wxTRANSLATE("%0.2f GB"), wxTRANSLATE("%0.2f/%0.2f GB")},
        {MEBI, wxTRANSLATE("%0.2f MB"), wxTRANSLATE("%0.2f/%0.2f MB")},
        {KIBI, wxTRANSLATE("%0.2f KB"), wxTRANSLATE("%0.2f/%0.2f KB")},
        {1.0, wxTRANSLATE("%0.0f bytes"), wxTRANSLATE("%0.0f/%0.0f bytes")},
    };
    for (const CUnit& unit : units)
    {
        if (value >= unit.divisor)
            return unit;
    }
    // Only values below 1, that is 0 bytes, get here.
    return units[4];
}

// Suspend reasons 64 (the client's own throttling) and 0 mean the work is not suspended.
bool IsSuspended(int32_t reason)
{
    return reason != 0 && reason != 64;
}

void AppendUtf8Run(wxString& out, std::string& bytes)
{
    if (bytes.empty())
        return;
    // Strict conversion yields an empty string for invalid UTF-8, which selects the fallback
    // below.
    const wxString decoded(bytes.data(), wxMBConvStrictUTF8(), bytes.size());
    if (!decoded.empty())
        out += decoded;
    else
    {
        // Not UTF-8 after all: each reference stands for the character of its number.
        for (unsigned char byte : bytes)
            out += wxUniChar(static_cast<unsigned int>(byte));
    }
    // The run is cleared either way, so its bytes are never appended twice.
    bytes.clear();
}

// The character of a reference that starts at `start` (at the '&'), and the index after its ';'.
bool ReadReference(const wxString& text, size_t start, unsigned long& code, wxString& named, size_t& end)
{
    const size_t semicolon = text.find(';', start);
    // A body longer than ten characters from the '&' is refused, so a stray '&' cannot reach a
    // distant ';'.
    if (semicolon == wxString::npos || semicolon - start > 10)
        return false;
    const wxString body = text.substr(start + 1, semicolon - start - 1);
    // `end` is set before parsing, but callers use it only when true is returned.
    end = semicolon + 1;
    code = 0;
    named.clear();
    if (body.StartsWith("#x") || body.StartsWith("#X"))
        return body.Mid(2).ToULong(&code, 16) && code > 0 && code <= 0x10FFFF;
    if (body.StartsWith("#"))
        return body.Mid(1).ToULong(&code, 10) && code > 0 && code <= 0x10FFFF;
    static const struct
    {
        const char* name;
        const char* text;
    } entities[] = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    // Only these five named references are known; any other, such as "&nbsp;", stays as written.
    for (const auto& entity : entities)
    {
        if (body == entity.name)
        {
            named = entity.text;
            return true;
        }
    }
    return false;
}
} // namespace

wxString FormatByteCount(uint64_t value, uint64_t total)
{
    const double v = static_cast<double>(value);
    const CUnit& unit = ByteUnit(v);
    // A zero total means there is no total, and one value is shown. Both values of a pair take the
    // unit of `value`: 512 KiB of 2 GiB shows "512.00/2097152.00 KB".
    if (total == 0)
        return wxString::Format(wxGetTranslation(unit.one), v / unit.divisor);
    return wxString::Format(wxGetTranslation(unit.two), v / unit.divisor, static_cast<double>(total) / unit.divisor);
}

wxString FormatByteRate(uint64_t bytesPerSecond)
{
    static const CUnit units[] = {
        {TEBI, wxTRANSLATE("%0.2f TBps"), nullptr}, {GIBI, wxTRANSLATE("%0.2f GBps"), nullptr},
        {MEBI, wxTRANSLATE("%0.2f MBps"), nullptr}, {KIBI, wxTRANSLATE("%0.2f KBps"), nullptr},
        {1.0, wxTRANSLATE("%0.0f bps"), nullptr},
    };
    const double rate = static_cast<double>(bytesPerSecond);
    for (const CUnit& unit : units)
    {
        // The 1.0 row also takes 0, so the loop returns for every rate.
        if (rate >= unit.divisor || unit.divisor == 1.0)
            return wxString::Format(wxGetTranslation(unit.one), rate / unit.divisor);
    }
    return wxString();
}

wxString FormatFLOPCount(uint64_t operationsPerSecond)
{
    // Decimal units, unlike the byte formats: 2.5e9 gives "2.50 GFLOPS".
    static const CUnit units[] = {
        {1e18, wxTRANSLATE("%0.2f EFLOPS"), nullptr}, {1e15, wxTRANSLATE("%0.2f PFLOPS"), nullptr},
        {1e12, wxTRANSLATE("%0.2f TFLOPS"), nullptr}, {1e9, wxTRANSLATE("%0.2f GFLOPS"), nullptr},
        {1e6, wxTRANSLATE("%0.2f MFLOPS"), nullptr},  {1e3, wxTRANSLATE("%0.2f KFLOPS"), nullptr},
        {1.0, wxTRANSLATE("%0.0f FLOPS"), nullptr},
    };
    const double count = static_cast<double>(operationsPerSecond);
    for (const CUnit& unit : units)
    {
        if (count >= unit.divisor || unit.divisor == 1.0)
            return wxString::Format(wxGetTranslation(unit.one), count / unit.divisor);
    }
    return wxString();
}

wxString FormatSuspendReason(int32_t reason)
{
    // Each reason is a single value; a combined value, such as 3, matches no case and reads as
    // unknown.
    switch (reason)
    {
    case 1:
        return _("on batteries");
    case 2:
        return _("computer is in use");
    case 4:
        return _("user request");
    case 8:
        return _("time of day");
    case 16:
        return _("CPU benchmarks in progress");
    case 32:
        return _("need disk space - check preferences");
    case 128:
        return _("computer is not in use");
    case 256:
        return _("starting up");
    case 512:
        return _("an exclusive application is running");
    case 1024:
        return _("CPU is busy");
    case 2048:
        return _("network bandwidth limit exceeded");
    case 4096:
        return _("requested by operating system");
    default:
        return _("unknown reason");
    }
}

wxString FormatApplicationVersion(const CPXCTaskInstance& taskInstance, const CFormatContext& context)
{
    const CPXCApp& app = context.app;
    const wxString name =
        DecodeClientText(app.GetUserFriendlyName().empty() ? app.GetName() : app.GetUserFriendlyName());
    const wxString prefix = context.project.IsAnonymousPlatform() ? _("Local: ") : wxString();
    // Two digits for the minor part: 705 is 7.05, not 7.5 (which is 750).
    const uint32_t version = taskInstance.GetVersionNumber();
    // 1203 gives "12.03".
    const wxString versionText = wxString::Format("%u.%02u", version / 100, version % 100);
    const wxString planClass = DecodeClientText(taskInstance.GetPlanClass());
    if (!planClass.empty())
        return wxString::Format(_("%s%s %s (%s)"), prefix, name, versionText, planClass);
    return wxString::Format(_("%s%s %s"), prefix, name, versionText);
}

wxString FormatTaskInstanceStatus(const CPXCTaskInstance& taskInstance, const CFormatContext& context)
{
    const CPXCHostStatus& status = context.hostStatus;

    // How a task ended matters more than what its host does now.
    if (taskInstance.GetState() == 3)
        return wxString::Format(_("Computation error (exit status %d)"), taskInstance.GetExitStatus());
    if (taskInstance.GetState() == 6)
        return _("Aborted");
    // Host-wide suspension is checked before the project's and the task's own, so a suspended host
    // shows its reason even for a task the user suspended.
    if (IsSuspended(status.GetTaskSuspendReason()))
        return wxString::Format(_("Suspended (%s)"), FormatSuspendReason(status.GetTaskSuspendReason()));
    if (context.project.IsSuspendedViaGUI())
        return _("Project suspended by user");
    if (taskInstance.IsSuspendedViaGUI())
        return _("Task suspended by user");
    if (taskInstance.IsTooLarge())
        return _("Waiting for memory");
    if (taskInstance.NeedsSharedMemory())
        return _("Waiting for shared memory");
    // Scheduler states other than 1 and 2 read as "Ready to start".
    switch (taskInstance.GetSchedulerState())
    {
    case 1:
        return _("Waiting to run");
    case 2:
    {
        const wxString resources = DecodeClientText(taskInstance.GetResources());
        // The resource text is shown in brackets only when the client gave one.
        if (resources.empty())
            return taskInstance.IsEDFScheduled() ? _("Running, high priority") : _("Running");
        return wxString::Format(taskInstance.IsEDFScheduled() ? _("Running, high priority (%s)") : _("Running (%s)"),
                                resources);
    }
    default:
        return _("Ready to start");
    }
}

bool IsFailedTask(const CPXCTaskInstance& taskInstance)
{
    // The same two states that FormatTaskInstanceStatus reports before anything else.
    return taskInstance.GetState() == 3 || taskInstance.GetState() == 6;
}

wxString FormatTransferStatus(const CPXCTransfer& transfer, const CFormatContext& context)
{
    const bool upload = transfer.IsUpload();
    const CPXCHostStatus& status = context.hostStatus;

    // Only a project backoff longer than an hour is shown; a shorter one falls through to the
    // checks below.
    if (transfer.GetProjectBackoff() > wxTimeSpan::Hour())
    {
        return wxString::Format(upload ? _("Upload: pending (project backoff: %s)")
                                       : _("Download: pending (project backoff: %s)"),
                                transfer.GetProjectBackoff().Format("%H:%M:%S"));
    }
    const wxDateTime& now = context.now;
    const wxDateTime& next = transfer.GetNextRequestTime();
    // An invalid or past next-request time counts as no wait.
    if (next.IsValid() && next > now)
        return wxString::Format(upload ? _("Upload: retry in %s") : _("Download: retry in %s"),
                                (next - now).Format("%H:%M:%S"));
    // Any nonzero network reason counts, unlike task reasons, where 64 does not.
    if (status.GetNetworkSuspendReason() != 0)
        return wxString::Format(upload ? _("Upload: suspended (%s)") : _("Download: suspended (%s)"),
                                FormatSuspendReason(status.GetNetworkSuspendReason()));
    if (transfer.IsActive())
        return upload ? _("Upload: active") : _("Download: active");
    // Its wait is over, but the core client has not started it again yet.
    if (transfer.GetRetryCount() > 0)
        return upload ? _("Upload: waiting for the core client to retry")
                      : _("Download: waiting for the core client to retry");
    return upload ? _("Upload: queued") : _("Download: queued");
}

wxString FormatClientVersion(uint32_t major, uint32_t minor, uint32_t release)
{
    // All zeros mean the version is unknown, which shows as empty.
    if (major == 0 && minor == 0 && release == 0)
        return wxString();
    return wxString::Format("%u.%u.%u", major, minor, release);
}

wxString DecodeClientText(const wxString& text)
{
    if (text.find('&') == wxString::npos)
        return text;
    wxString out;
    out.reserve(text.length());
    std::string bytes; // a run of references to bytes 128 to 255: one UTF-8 character or more
    size_t i = 0;
    while (i < text.length())
    {
        unsigned long code = 0;
        wxString named;
        size_t end = 0;
        // A '&' that starts no valid reference is copied as it is, by the code below.
        if (text[i] == '&' && ReadReference(text, i, code, named, end))
        {
            // Byte references are held back, so &#195;&#169; decodes as UTF-8 to the single
            // character é.
            if (named.empty() && code >= 0x80 && code <= 0xFF)
                bytes += static_cast<char>(code);
            else
            {
                // Any other reference ends the run, which is flushed first so that the order of
                // the text is kept.
                AppendUtf8Run(out, bytes);
                out += named.empty() ? wxString(wxUniChar(static_cast<wxUint32>(code))) : named;
            }
            i = end;
            continue;
        }
        // Plain characters also end a pending run before being copied.
        AppendUtf8Run(out, bytes);
        out += text[i];
        ++i;
    }
    // A run at the very end of the text is flushed here.
    AppendUtf8Run(out, bytes);
    return out;
}
