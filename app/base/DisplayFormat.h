#pragma once

#include <cstdint>

#include <wx/string.h>

class CPXCTaskInstance;
class CPXCTransfer;
struct CFormatContext;

// The texts that the widgets and detail dialogs show for numbers and records. Each format string goes through
// the translation lookup before the numbers are filled in.

// Binary units chosen by `value`; with a total, "value/total" in that unit.
wxString FormatByteCount(uint64_t value, uint64_t total);
wxString FormatByteRate(uint64_t bytesPerSecond);
wxString FormatFLOPCount(uint64_t operationsPerSecond);
wxString FormatSuspendReason(int32_t reason);
// A record's texts read its host status, project, application and the time from `context`, never the library.
wxString FormatApplicationVersion(const CPXCTaskInstance& taskInstance, const CFormatContext& context);
wxString FormatTaskInstanceStatus(const CPXCTaskInstance& taskInstance, const CFormatContext& context);
// A computation error or an abort: the user should see it until the task leaves the host.
bool IsFailedTask(const CPXCTaskInstance& taskInstance);
wxString FormatTransferStatus(const CPXCTransfer& transfer, const CFormatContext& context);
// "major.minor.release" of a host's core client; empty before the version exchange.
wxString FormatClientVersion(uint32_t major, uint32_t minor, uint32_t release);

// A text of a core client's reply as the client meant it. The client sends entity references, and every byte
// of a non-ASCII UTF-8 character as a numeric reference of its own; the library keeps them as sent, so every
// record text that reaches a window passes through here exactly once.
wxString DecodeClientText(const wxString& text);
