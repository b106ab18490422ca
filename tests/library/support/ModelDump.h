#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "library/client/PXCApp.h"
#include "library/client/PXCAppVersion.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCNotification.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTask.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/PXCTransfer.h"

class CHost;
class CObjectList;

// Every field of every record of a host's model as text, one record a line, in list order. A handle is written
// as the family and list position of the object it names, so two hosts fed the same replies dump the same text
// whatever their addresses. Times of confirmation are left out: they follow the wall clock.
class CModelDump
{
public:
    static std::string Dump(CHost& host);

private:
    explicit CModelDump(CHost& host);

    void Name(CObjectList& list, const char* family);
    template <class Internal, class Record> void Records(CObjectList& list, const char* family);

    void Fields(const CPXCHost& r);
    void Fields(const CPXCHostStatus& r);
    void Fields(const CPXCProject& r);
    void Fields(const CPXCProjectLink& r);
    void Fields(const CPXCApp& r);
    void Fields(const CPXCAppVersion& r);
    void Fields(const CPXCTask& r);
    void Fields(const CPXCTaskInstance& r);
    void Fields(const CPXCTransfer& r);
    void Fields(const CPXCMessage& r);
    void Fields(const CPXCNotification& r);
    void Fields(const CPXCHostCoprocAMD& r);
    void Fields(const CPXCHostCoprocNvidia& r);
    void Fields(const CPXCHostCoprocOpenCL& r);

    void Put(const char* name, const wxString& value);
    void Put(const char* name, uint64_t value);
    void Put(const char* name, uint32_t value) { Put(name, static_cast<uint64_t>(value)); }
    void Put(const char* name, int32_t value);
    void Put(const char* name, bool value) { Put(name, static_cast<uint64_t>(value)); }
    void Put(const char* name, double value);
    void Put(const char* name, const wxDateTime& value);
    void Put(const char* name, const wxTimeSpan& value);
    void Put(const char* name, const std::array<uint32_t, 3>& value);
    void Put(const char* name, const std::vector<wxString>& value);
    template <class Record> void Put(const char* name, const std::vector<Record>& value);
    void Put(const char* name, const CPXCHostCoprocOpenCL& value);
    void Handle(const char* name, const void* handle);

    std::map<const void*, std::string> m_names; // of every object a handle may name
    std::string m_text;
};
