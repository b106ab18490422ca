#pragma once

#include <string>

class CSimulatedHost;

// Reply bodies of the synchronization requests, laid out as the core client writes them. Each appends to
// `out` what goes between <boinc_gui_rpc_reply> and </boinc_gui_rpc_reply>.
void WriteHostInfoReply(std::string& out, const CSimulatedHost& host);
void WriteCcStatusReply(std::string& out, const CSimulatedHost& host);
void WriteMessagesReply(std::string& out, const CSimulatedHost& host, long afterSeqno);
void WriteNoticesReply(std::string& out, const CSimulatedHost& host, long afterSeqno);
void WriteAllProjectsListReply(std::string& out);
void WriteProjectStatusReply(std::string& out, const CSimulatedHost& host);
void WriteStatisticsReply(std::string& out, const CSimulatedHost& host);
void WriteStateReply(std::string& out, const CSimulatedHost& host);
void WriteResultsReply(std::string& out, const CSimulatedHost& host, bool activeOnly);
void WriteFileTransfersReply(std::string& out, const CSimulatedHost& host);
