/*
 * Declares a project link: three texts, each a CPXCHashedString with a text getter, a hash getter
 * and a setter that moves its by-value argument in. It derives from wxObject rather than an
 * EventData class, so it has no EventData base part and no Clear. It lives inside the vector of
 * CPXCProject, where AddLink stores a copy.
 */
#pragma once

#include <cstdint>
#include <utility>

#include <wx/object.h>

#include "library/client/PXCHashedString.h"

// One of the web links a project publishes for its volunteers, part of a project record.
class CPXCProjectLink : public wxObject
{
public:
    virtual bool IsEqual(const CPXCProjectLink& other) const;
    virtual bool IsDifferent(const CPXCProjectLink& other) const { return !IsEqual(other); }

    const wxString& GetName() const { return m_name.GetText(); }
    uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(CPXCHashedString name) { m_name = std::move(name); }
    const wxString& GetDescription() const { return m_description.GetText(); }
    uint32_t GetDescriptionHash() const { return m_description.GetHash(); }
    void SetDescription(CPXCHashedString description) { m_description = std::move(description); }
    const wxString& GetURL() const { return m_url.GetText(); }
    uint32_t GetURLHash() const { return m_url.GetHash(); }
    void SetURL(CPXCHashedString url) { m_url = std::move(url); }

private:
    CPXCHashedString m_name;        // name
    CPXCHashedString m_description; // description
    CPXCHashedString m_url;         // url
};
