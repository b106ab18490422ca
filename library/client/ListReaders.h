#pragma once

class CPXCMessage;
class CPXCNotification;
class CPXCTransfer;
class CPXCXMLDocumentEx;

// Reply readers of the list records. Each is called right after its start tag was read, clears its record and
// reads up to its end tag. The texts of a record read point into the reply until the record is copied (see
// CPXCHashedString).
// Each returns false when the text ended before its end tag: the record is partial and must not be merged.

// file_transfer, from get_file_transfers; the children of persistent_file_xfer and file_xfer count as its own.
bool ReadTransfer(CPXCXMLDocumentEx& document, CPXCTransfer& record);
// msg, from get_messages. The sequence number stays -1 when the element has none.
bool ReadMessage(CPXCXMLDocumentEx& document, CPXCMessage& record);
// notice, from get_notices. The sequence number stays -1 when the element has none.
bool ReadNotification(CPXCXMLDocumentEx& document, CPXCNotification& record);
