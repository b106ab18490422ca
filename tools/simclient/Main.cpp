/*
 * Command-line entry point of pxc-simclient: it parses the arguments into
 * SimulatedCoreClientOptions, starts a CSimulatedCoreClient, prints the ports it serves, then
 * waits for SIGINT or SIGTERM and stops the server. Invalid options print the reason and the usage
 * text and exit with 2; a failure to start exits with 1.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <pthread.h>

#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
constexpr const char* kUsage =
    "usage: pxc-simclient --password TEXT | --password-file PATH [--port N] [--hosts N] [--host-name NAME]\n"
    "                     [--projects N] [--tasks N] [--seed N] [--speed-up X]\n";

// strtol leaves end on the first character it could not read, so "80x" stops at 'x' and is
// refused, as are empty text and values outside low to high.
long ParseInteger(const std::string& option, const std::string& text, long low, long high)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high)
        throw std::invalid_argument(option + " needs a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", not \"" + text + "\"");
    return value;
}

double ParseFactor(const std::string& option, const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The negated comparison also refuses NaN, which fails every comparison.
    if (text.empty() || *end != '\0' || !(value > 0) || value > 1e9)
        throw std::invalid_argument(option + " needs a positive number, not \"" + text + "\"");
    return value;
}

// Only trailing CR and LF are stripped, so "secret\r\n" gives "secret" while spaces stay part of
// the password.
std::string ReadPassword(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::invalid_argument("cannot read the password file " + path);
    std::ostringstream text;
    text << file.rdbuf();
    std::string password = text.str();
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r'))
        password.pop_back();
    return password;
}

// Every option takes exactly one following value; a repeated option overrides the earlier one, so
// with both --password and --password-file the last one given wins.
SimulatedCoreClientOptions ParseOptions(int argc, char** argv)
{
    SimulatedCoreClientOptions options;
    options.basePort = 31416;
    bool havePassword = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        // A lone trailing token gets "needs a value" when it starts with "--" and "unexpected
        // argument" otherwise.
        if (i + 1 >= argc)
            throw std::invalid_argument(option.rfind("--", 0) == 0 ? option + " needs a value"
                                                                   : "unexpected argument \"" + option + "\"");
        const std::string value = argv[++i];
        if (option == "--port")
            options.basePort = int(ParseInteger(option, value, 0, 65535));
        else if (option == "--hosts")
            options.hosts = int(ParseInteger(option, value, 1, 10000));
        else if (option == "--password")
        {
            options.password = value;
            havePassword = true;
        }
        else if (option == "--password-file")
        {
            options.password = ReadPassword(value);
            havePassword = true;
        }
        else if (option == "--host-name")
            options.hostName = value;
        else if (option == "--projects")
            options.projects = int(ParseInteger(option, value, 1, 100));
        else if (option == "--tasks")
            options.tasks = int(ParseInteger(option, value, 0, 10000));
        else if (option == "--seed")
            options.seed = uint32_t(ParseInteger(option, value, 0, 4294967295L));
        else if (option == "--speed-up")
            options.speedUp = ParseFactor(option, value);
        else
            throw std::invalid_argument("unknown option \"" + option + "\"");
    }
    if (!havePassword)
        throw std::invalid_argument("a password is required (--password or --password-file)");
    // With port 0 the range is not checked; otherwise, for example, --port 65530 --hosts 10 needs
    // ports up to 65539 and is refused.
    if (options.basePort > 0 && options.basePort + options.hosts - 1 > 65535)
        throw std::invalid_argument("--port plus --hosts runs past port 65535");
    return options;
}
} // namespace

int main(int argc, char** argv)
{
    SimulatedCoreClientOptions options;
    try
    {
        options = ParseOptions(argc, argv);
    }
    catch (const std::invalid_argument& error)
    {
        std::cerr << "pxc-simclient: " << error.what() << "\n" << kUsage;
        return 2;
    }

    // Block the signals before the server thread starts so that only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocking in the main thread before Start means threads created later inherit the mask.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    CSimulatedCoreClient server(options);
    try
    {
        server.Start();
    }
    catch (const std::exception& error)
    {
        std::cerr << "pxc-simclient: " << error.what() << "\n";
        return 1;
    }
    // One host prints a single port; several print the first and last of the range.
    const auto& ports = server.GetPorts();
    std::cout << "pxc-simclient: serving " << ports.size() << (ports.size() == 1 ? " host" : " hosts") << " on "
              << options.address << ":" << ports.front();
    if (ports.size() > 1)
        std::cout << "-" << ports.back();
    std::cout << std::endl;

    int received = 0;
    // Returns when either blocked signal arrives; which one it was does not change the shutdown.
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}
