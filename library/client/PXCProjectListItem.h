/*
 * Declares the record for one project offered for attaching: seven texts held as CPXCHashedString
 * and a list of platform names kept as plain wxString. Each text has a getter, a hash getter and a
 * setter that moves its by-value argument in. The platforms have only a read-only view and an
 * appending add. IsEqual in the source file compares all eight fields, and Clear empties them
 * without touching the EventData base part.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"

// A project the core client could attach to, from project of get_all_projects_list.
class CPXCProjectListItem : public CPXCProjectListItemEventData
{
public:
    virtual bool IsEqual(const CPXCProjectListItem& other) const;
    virtual bool IsDifferent(const CPXCProjectListItem& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    const wxString& GetURL() const { return m_url.GetText(); }
    uint32_t GetURLHash() const { return m_url.GetHash(); }
    void SetURL(CPXCHashedString url) { m_url = std::move(url); }
    const wxString& GetName() const { return m_name.GetText(); }
    uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(CPXCHashedString name) { m_name = std::move(name); }
    const wxString& GetDescription() const { return m_description.GetText(); }
    uint32_t GetDescriptionHash() const { return m_description.GetHash(); }
    void SetDescription(CPXCHashedString description) { m_description = std::move(description); }
    const wxString& GetGeneralArea() const { return m_generalArea.GetText(); }
    uint32_t GetGeneralAreaHash() const { return m_generalArea.GetHash(); }
    void SetGeneralArea(CPXCHashedString area) { m_generalArea = std::move(area); }
    const wxString& GetSpecificArea() const { return m_specificArea.GetText(); }
    uint32_t GetSpecificAreaHash() const { return m_specificArea.GetHash(); }
    void SetSpecificArea(CPXCHashedString area) { m_specificArea = std::move(area); }
    const wxString& GetHome() const { return m_home.GetText(); }
    uint32_t GetHomeHash() const { return m_home.GetHash(); }
    void SetHome(CPXCHashedString home) { m_home = std::move(home); }
    const wxString& GetImage() const { return m_image.GetText(); }
    uint32_t GetImageHash() const { return m_image.GetHash(); }
    void SetImage(CPXCHashedString image) { m_image = std::move(image); }
    // Returns a reference into the vector itself. A later AddPlatform may reallocate it and leave
    // earlier references and iterators dangling.
    const std::vector<wxString>& GetPlatforms() const { return m_platforms; }
    // Appends a copy with no duplicate check, so adding "x" twice stores it twice. Order counts:
    // {"a", "b"} against {"b", "a"} makes IsEqual false.
    void AddPlatform(const wxString& platform) { m_platforms.push_back(platform); }

private:
    CPXCHashedString m_url;            // url
    CPXCHashedString m_name;           // name
    CPXCHashedString m_description;    // description
    CPXCHashedString m_generalArea;    // general_area
    CPXCHashedString m_specificArea;   // specific_area
    CPXCHashedString m_home;           // home
    CPXCHashedString m_image;          // image
    std::vector<wxString> m_platforms; // name inside platforms, in reply order
};
