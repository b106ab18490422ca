#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tools/simclient/NonceHash.h"

// A blocking GUI RPC client on 127.0.0.1 for the simulated core client's tests.
class CRpcTestClient
{
public:
    CRpcTestClient() = default;
    ~CRpcTestClient();
    CRpcTestClient(const CRpcTestClient&) = delete;
    CRpcTestClient& operator=(const CRpcTestClient&) = delete;

    // A receive buffer size other than 0 is fixed before connecting (no autotuning).
    [[nodiscard]] bool Connect(int port, int receiveBuffer = 0);
    // Sends the body inside <boinc_gui_rpc_request> followed by 0x03, and returns the reply without its
    // final 0x03; empty when nothing complete arrived within the time-out.
    std::string Call(const std::string& body, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    [[nodiscard]] bool Send(const std::string& body);
    std::string Receive(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // auth1 and auth2 with the nonce hash of the password; true when the reply says authorized.
    bool Authorize(const std::string& password);

private:
    int m_fd = -1;
    std::string m_pending; // bytes received after the last complete reply
};

// "  <tag/>\n", or the tag around the given lines.
std::string Request(const std::string& tag, const std::string& inner = "");

// Checks that start and end tags balance (CDATA sections and self-closing tags allowed); the error names
// the first fault.
bool TagsBalance(const std::string& xml, std::string* error);
// The texts of every element with that name, in order.
std::vector<std::string> Values(const std::string& xml, const std::string& tag);
// Every element with that name, start and end tags included, in order (not nested in itself).
std::vector<std::string> Elements(const std::string& xml, const std::string& tag);
bool Contains(const std::string& xml, const std::string& text);
