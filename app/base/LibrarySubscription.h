#pragma once

#include <vector>

#include <wx/event.h>

#include "library/client/PXCTypes.h"

// A window's registrations with the library's event manager for some event types of one host (or all hosts) and
// one object (or all objects), removed with the same filters when the member goes with its window.
class CLibrarySubscription
{
public:
    CLibrarySubscription() = default;
    CLibrarySubscription(wxEvtHandler* handler, std::vector<wxEventType> types, PXCHOST host = nullptr,
                         const void* object = nullptr);
    ~CLibrarySubscription() { Unsubscribe(); }
    CLibrarySubscription(const CLibrarySubscription&) = delete;
    CLibrarySubscription& operator=(const CLibrarySubscription&) = delete;

    // Replaces what this subscription held.
    void Subscribe(wxEvtHandler* handler, std::vector<wxEventType> types, PXCHOST host = nullptr,
                   const void* object = nullptr);
    void Unsubscribe();
    bool IsSubscribed() const { return !m_types.empty(); }

private:
    wxEvtHandler* m_handler = nullptr;
    std::vector<wxEventType> m_types;
    PXCHOST m_host = nullptr;
    const void* m_object = nullptr;
};
