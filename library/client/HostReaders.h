#pragma once

class CPXCHost;
class CPXCHostStatus;
class CPXCXMLDocumentEx;
class CRecordedElements;

// Reply readers of the host records. Each is called right after its start tag was read and reads up to its end
// tag; fields whose element is missing keep their initial values. The texts of a record read point into the
// reply until the record is copied (see CPXCHashedString).
// Each returns false when the text ended before its end tag: the record is partial and must not be merged.

// host_info, from get_host_info and get_state. Clears the record first.
bool ReadHostInfo(CPXCXMLDocumentEx& document, CPXCHost& record);
// cc_status, from get_cc_status. Expects a fresh record.
bool ReadHostStatus(CPXCXMLDocumentEx& document, CPXCHostStatus& record);
// The same from elements recorded ahead (see CRecordedElements).
bool ReadHostStatus(CRecordedElements& elements, CPXCHostStatus& record);
