#pragma once

class CPXCHost;
class CPXCHostStatus;
class CPXCXMLDocumentEx;

// Reply readers of the host records. Each is called right after its start tag was read and reads up to its end
// tag; fields whose element is missing keep their initial values. The texts of a record read point into the
// reply until the record is copied (see CPXCHashedString).

// host_info, from get_host_info and get_state. Clears the record first.
void ReadHostInfo(CPXCXMLDocumentEx& document, CPXCHost& record);
// cc_status, from get_cc_status. Expects a fresh record.
void ReadHostStatus(CPXCXMLDocumentEx& document, CPXCHostStatus& record);
