/*
 * Declares the record for one notice: a sequence number, creation and arrival times, a privacy
 * flag and seven texts held as CPXCHashedString. Each text has three accessors: its text, its
 * hash, and a setter that takes the value by value and moves it in. IsEqual and Clear are defined
 * in the source file. IsEqual checks all eleven fields, and Clear restores the member defaults
 * while keeping the EventData base part.
 */
#pragma once

#include <cstdint>
#include <utility>

#include <wx/datetime.h>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"

// A notice, from get_notices.
class CPXCNotification : public CPXCNotificationEventData
{
public:
    // Compares every field but the handles.
    virtual bool IsEqual(const CPXCNotification& other) const;
    // Calls IsEqual through the virtual table, so a subclass that overrides IsEqual changes this
    // answer as well.
    virtual bool IsDifferent(const CPXCNotification& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    // -1 until read; a notice that still has -1 after reading tells the reader to drop newer stored notices.
    int32_t GetSequenceNumber() const { return m_sequenceNumber; }
    // No range check here: any number is stored as given, so writing -1 brings back the unread
    // default that Clear also restores.
    void SetSequenceNumber(int32_t number) { m_sequenceNumber = number; }
    const wxDateTime& GetCreateTime() const { return m_createTime; }
    void SetCreateTime(const wxDateTime& time) { m_createTime = time; }
    const wxDateTime& GetArrivalTime() const { return m_arrivalTime; }
    void SetArrivalTime(const wxDateTime& time) { m_arrivalTime = time; }
    bool IsPrivate() const { return m_private; }
    void SetPrivate(bool flag) { m_private = flag; }
    const wxString& GetCategory() const { return m_category.GetText(); }
    uint32_t GetCategoryHash() const { return m_category.GetHash(); }
    void SetCategory(CPXCHashedString category) { m_category = std::move(category); }
    const wxString& GetLink() const { return m_link.GetText(); }
    uint32_t GetLinkHash() const { return m_link.GetHash(); }
    void SetLink(CPXCHashedString link) { m_link = std::move(link); }
    const wxString& GetProjectName() const { return m_projectName.GetText(); }
    uint32_t GetProjectNameHash() const { return m_projectName.GetHash(); }
    void SetProjectName(CPXCHashedString name) { m_projectName = std::move(name); }
    const wxString& GetTitle() const { return m_title.GetText(); }
    uint32_t GetTitleHash() const { return m_title.GetHash(); }
    void SetTitle(CPXCHashedString title) { m_title = std::move(title); }
    const wxString& GetDescription() const { return m_description.GetText(); }
    uint32_t GetDescriptionHash() const { return m_description.GetHash(); }
    void SetDescription(CPXCHashedString description) { m_description = std::move(description); }
    const wxString& GetGUID() const { return m_guid.GetText(); }
    uint32_t GetGUIDHash() const { return m_guid.GetHash(); }
    void SetGUID(CPXCHashedString guid) { m_guid = std::move(guid); }
    const wxString& GetFeedURL() const { return m_feedURL.GetText(); }
    uint32_t GetFeedURLHash() const { return m_feedURL.GetHash(); }
    void SetFeedURL(CPXCHashedString url) { m_feedURL = std::move(url); }

private:
    int32_t m_sequenceNumber = -1;           // seqno
    // wxLongLong(0) is zero milliseconds after the Unix epoch, 1970-01-01 00:00 UTC. That is a
    // valid date, not wxInvalidDateTime, and both times start there.
    wxDateTime m_createTime{wxLongLong(0)};  // create_time
    wxDateTime m_arrivalTime{wxLongLong(0)}; // arrival_time
    bool m_private = false;                  // is_private
    CPXCHashedString m_category;             // category
    CPXCHashedString m_link;                 // link
    CPXCHashedString m_projectName;          // project_name
    CPXCHashedString m_title;                // title
    CPXCHashedString m_description;          // description
    CPXCHashedString m_guid;                 // guid
    CPXCHashedString m_feedURL;              // feed_url
};
