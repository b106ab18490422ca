/*
 * Checks the helpers that turn client data into display strings, the context that gives them host
 * status, project, application and time, and the launchers for graphics programs, the remote
 * desktop client and the browser. Each format test is a table of inputs and the exact string they
 * must produce. FormatContextTest adds a host to the shared client state and fills its model
 * before asking CFormatContext for a copy. LauncherTest puts recording shell scripts first on
 * PATH. It then pumps events until a script has written the directory and arguments it was started
 * with, and reads them back.
 */
#include "app/base/DisplayFormat.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>

#include "app/base/FailureReport.h"
#include "app/base/FormatContext.h"
#include "app/base/Launchers.h"
#include "library/client/App.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/Project.h"
#include "library/client/TaskInstance.h"
#include "library/client/Transfer.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/PrivateEnvironment.h"

namespace
{
// Wraps text in the hashed string type that the record setters take, so table rows can stay plain
// C strings.
CPXCHashedString Text(const wxString& text)
{
    CPXCHashedString hashed;
    hashed.Set(text);
    return hashed;
}

TEST(DisplayFormatTest, ByteCount)
{
    const uint64_t tebi = uint64_t(1) << 40;
    // The unit is picked from the value, not from the total: 500 KiB against 2 GiB stays in KB, so
    // the total shows as 2097152.00. Below 1024 the value is printed as whole bytes. From 1024 up
    // it is divided by a power of 1024 and shown with two decimals, so 1536 becomes 1.50 KB.
    const struct
    {
        // A total of 0 means no total, and only the value is shown.
        uint64_t value, total;
        const char* expected;
    } cases[] = {
        {0, 0, "0 bytes"},
        {1023, 0, "1023 bytes"},
        {1024, 0, "1.00 KB"},
        {1536, 0, "1.50 KB"},
        {1536, 3072, "1.50/3.00 KB"},
        {512, 2048, "512/2048 bytes"},
        {uint64_t(1) << 31, uint64_t(1) << 32, "2.00/4.00 GB"},
        {500 * 1024, 2 * 1024 * 1024 * 1024ull, "500.00/2097152.00 KB"},
        {(1 << 20) - 1, 0, "1024.00 KB"},
        {tebi, 0, "1.00 TB"},
        {tebi * 3 / 2, tebi * 2, "1.50/2.00 TB"},
    };
    // (1 << 20) - 1 is 1023.999 KiB: it stays in KB because it is below 1 MiB, and rounding to two
    // decimals then prints 1024.00.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FormatByteCount(c.value, c.total)) << c.value << "/" << c.total;
}

TEST(DisplayFormatTest, RatesAndSpeeds)
{
    // Byte rates step by 1024 and, as the last row shows, go no further than TB: 10^18 / 2^40 =
    // 909494.70 TBps. FLOP counts step by 1000 up to E. Below the first step both print the whole
    // number, so 1000 is "1000 bps" but "1.00 KFLOPS", and 3500000000 is 3.26 GBps but 3.50
    // GFLOPS.
    const struct
    {
        uint64_t value;
        const char* rate;
        const char* flops;
    } cases[] = {
        {0, "0 bps", "0 FLOPS"},
        {10, "10 bps", "10 FLOPS"},
        {999, "999 bps", "999 FLOPS"},
        {1000, "1000 bps", "1.00 KFLOPS"},
        {1024, "1.00 KBps", "1.02 KFLOPS"},
        {1 << 20, "1.00 MBps", "1.05 MFLOPS"},
        {3500000000ull, "3.26 GBps", "3.50 GFLOPS"},
        {1000000000000ull, "931.32 GBps", "1.00 TFLOPS"},
        {uint64_t(1) << 40, "1.00 TBps", "1.10 TFLOPS"},
        {1000000000000000ull, "909.49 TBps", "1.00 PFLOPS"},
        {1000000000000000000ull, "909494.70 TBps", "1.00 EFLOPS"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.rate, FormatByteRate(c.value)) << c.value;
        EXPECT_EQ(c.flops, FormatFLOPCount(c.value)) << c.value;
    }
}

TEST(DisplayFormatTest, SuspendReasons)
{
    // Each named reason is a single bit. Zero, an unnamed bit such as 64, a combination such as 3
    // = 1|2, and a bit past 4096 all give "unknown reason".
    const struct
    {
        int32_t code;
        const char* expected;
    } cases[] = {
        {1, "on batteries"},
        {2, "computer is in use"},
        {4, "user request"},
        {8, "time of day"},
        {16, "CPU benchmarks in progress"},
        {32, "need disk space - check preferences"},
        {128, "computer is not in use"},
        {256, "starting up"},
        {512, "an exclusive application is running"},
        {1024, "CPU is busy"},
        {2048, "network bandwidth limit exceeded"},
        {4096, "requested by operating system"},
        {0, "unknown reason"},
        {64, "unknown reason"},
        {3, "unknown reason"},
        {8192, "unknown reason"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FormatSuspendReason(c.code)) << c.code;
}

TEST(DisplayFormatTest, ClientTextsAreDecodedOnce)
{
    // Entities are decoded in one pass: "&amp;#195;" yields the text "&#195;", which is not
    // decoded again. Numeric entities, decimal or hex, whose values form a UTF-8 sequence are
    // joined into one character, so two spellings of the same sign come out equal. Malformed or
    // unknown entities and a bare & stay as written.
    const struct
    {
        const char* raw;
        const char* shown; // UTF-8
    } cases[] = {
        {"J&#195;&#188;rgen &amp; Co", "J\xC3\xBCrgen & Co"},
        {"&lt;b&gt; &quot;x&quot; &apos;y&apos;", "<b> \"x\" 'y'"},
        {"&amp;#195;", "&#195;"},
        {"&#x41;&#66;", "AB"},
        {"&#8364; and &#226;&#130;&#172;", "\xE2\x82\xAC and \xE2\x82\xAC"},
        {"caf&#233;", "caf\xC3\xA9"}, // not UTF-8: the number is the character
        {"a & b; &unknown; &#;", "a & b; &unknown; &#;"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.shown), DecodeClientText(wxString::FromUTF8(c.raw))) << c.raw;
}

TEST(DisplayFormatTest, ClientVersion)
{
    EXPECT_EQ("7.20.5", FormatClientVersion(7, 20, 5));
    // All zeros is taken as no known version and shows as an empty string.
    EXPECT_EQ("", FormatClientVersion(0, 0, 0));
}

// Sets only the context fields these tests read: the project's anonymous-platform and GUI-suspend
// flags and the application's two names, each given as raw client text.
CFormatContext Context(bool anonymousProject, bool suspendedProject, const char* appName, const char* friendlyName)
{
    CFormatContext context;
    context.project.SetAnonymousPlatform(anonymousProject);
    context.project.SetSuspendedViaGUI(suspendedProject);
    context.app.SetName(Text(appName));
    context.app.SetUserFriendlyName(Text(friendlyName));
    return context;
}

TEST(DisplayFormatTest, ApplicationVersion)
{
    // The version shows as number / 100, a dot, then two digits of number % 100: 705 is 7.05, 5 is
    // 0.05 and 1234 is 12.34. A friendly name is used when set, else the raw name. An
    // anonymous-platform project adds "Local: ", and a non-empty plan class follows in
    // parentheses. Names and plan class are entity-decoded. With both names empty the result
    // starts with the space before the version.
    const struct
    {
        bool anonymous;
        const char* appName;
        const char* friendlyName;
        uint32_t version;
        const char* planClass;
        const char* expected; // UTF-8
    } cases[] = {
        {true, "sample", "Sample", 112, "cuda", "Local: Sample 1.12 (cuda)"},
        {true, "sample", "Sample", 112, "", "Local: Sample 1.12"},
        {false, "sample", "Sample", 705, "", "Sample 7.05"},
        {false, "sample", "Sample", 750, "", "Sample 7.50"},
        {false, "sample", "Sample", 612, "", "Sample 6.12"},
        {false, "sample", "Sample", 5, "mt", "Sample 0.05 (mt)"},
        {false, "raw_name", "", 100, "", "raw_name 1.00"},
        {false, "x", "M&#195;&#188;ller &amp; S&#195;&#182;hne", 100, "", "M\xC3\xBCller & S\xC3\xB6hne 1.00"},
        {false, "", "", 100, "", " 1.00"}, // project and application unknown
        {false, "a&amp;b", "", 1234, "opencl&lt;2&gt;", "a&b 12.34 (opencl<2>)"},
    };
    for (const auto& c : cases)
    {
        CPXCTaskInstance task;
        task.SetVersionNumber(c.version);
        task.SetPlanClass(Text(c.planClass));
        EXPECT_EQ(wxString::FromUTF8(c.expected),
                  FormatApplicationVersion(task, Context(c.anonymous, false, c.appName, c.friendlyName)))
            << c.expected;
    }
}

TEST(DisplayFormatTest, TaskStatus)
{
    // Bits, so that one int per row drives the four task setters below.
    enum Flag
    {
        NONE = 0,
        TASK_SUSPENDED = 1,
        TOO_LARGE = 2,
        SHMEM = 4,
        EDF = 8
    };
    // The order the rows trace, highest first. An end state (3 or 6 here) wins over everything.
    // Next comes a known host suspend reason: 4 gives "Suspended (user request)", while the
    // unnamed 64 is ignored. Then come the project's GUI suspension, the task's own, and too-large
    // before shared memory. Otherwise scheduler state 0, 1 or 2 gives Ready to start, Waiting to
    // run or Running, with ", high priority" for EDF and the decoded resources in parentheses.
    const struct
    {
        int32_t hostSuspendReason;
        bool projectSuspended;
        int32_t state;
        int flags;
        int32_t schedulerState;
        const char* resources;
        const char* expected;
    } cases[] = {
        {4, true, 2, TASK_SUSPENDED, 2, "", "Suspended (user request)"},
        {64, false, 2, NONE, 2, "", "Running"},
        {0, true, 2, TASK_SUSPENDED, 2, "", "Project suspended by user"},
        {0, false, 2, TASK_SUSPENDED | TOO_LARGE, 2, "", "Task suspended by user"},
        {0, false, 2, TOO_LARGE | SHMEM, 2, "", "Waiting for memory"},
        {0, false, 2, SHMEM, 2, "", "Waiting for shared memory"},
        {0, false, 2, NONE, 0, "", "Ready to start"},
        {0, false, 2, NONE, 1, "", "Waiting to run"},
        {0, false, 2, NONE, 2, "", "Running"},
        {0, false, 2, EDF, 2, "", "Running, high priority"},
        {0, false, 2, NONE, 2, "1 CPU + 1 NVIDIA GPU", "Running (1 CPU + 1 NVIDIA GPU)"},
        {0, false, 2, EDF, 2, "4 CPUs", "Running, high priority (4 CPUs)"},
        {0, false, 2, NONE, 2, "1 CPU &amp; 1 GPU", "Running (1 CPU & 1 GPU)"},
        // How a task ended outweighs its host and project.
        {4, true, 3, TASK_SUSPENDED, 2, "", "Computation error (exit status -9)"},
        {4, true, 6, TASK_SUSPENDED, 2, "", "Aborted"},
    };
    for (const auto& c : cases)
    {
        // Names stay empty because no expected status contains them; only the project's suspended
        // flag matters here.
        CFormatContext context = Context(false, c.projectSuspended, "", "");
        context.hostStatus.SetTaskSuspendReason(c.hostSuspendReason);
        CPXCTaskInstance task;
        task.SetState(c.state);
        // Every row sets exit status -9, and only the computation-error row shows it.
        task.SetExitStatus(-9);
        // Each masked int converts to bool, so any set bit counts as true.
        task.SetSuspendedViaGUI(c.flags & TASK_SUSPENDED);
        task.SetTooLarge(c.flags & TOO_LARGE);
        task.SetNeedsSharedMemory(c.flags & SHMEM);
        task.SetEDFScheduled(c.flags & EDF);
        task.SetSchedulerState(c.schedulerState);
        task.SetResources(Text(c.resources));
        EXPECT_EQ(c.expected, FormatTaskInstanceStatus(task, context)) << c.expected;
    }
}

TEST(DisplayFormatTest, TransferStatus)
{
    // A fixed instant passed in through context.now, so retry countdowns do not depend on when the
    // run happens.
    const wxDateTime now(15, wxDateTime::Dec, 2026, 9, 30, 0);
    // A project backoff is shown as hours:minutes:seconds without folding into days, so 90061 s is
    // 25:01:01. Being active wins over a backoff or a passed retry time. A backoff or a future
    // retry time wins over a network suspend reason. A retry time at or before now means waiting
    // for the core client. With neither a backoff nor a retry time, a suspend reason wins even
    // over being active, and with nothing set the transfer is queued.
    const struct
    {
        bool upload;
        wxTimeSpan backoff;
        wxDateTime next;
        int32_t networkSuspendReason;
        bool active;
        uint32_t retries;
        const char* expected;
    } cases[] = {
        {true, wxTimeSpan::Seconds(3601), wxDateTime(), 0, false, 0, "Upload: pending (project backoff: 01:00:01)"},
        {false, wxTimeSpan::Seconds(90061), wxDateTime(), 4, false, 0, "Download: pending (project backoff: 25:01:01)"},
        {false, wxTimeSpan::Hour(), wxDateTime(), 0, true, 0, "Download: active"},
        {true, wxTimeSpan(), now + wxTimeSpan::Hours(2), 0, false, 1, "Upload: retry in 02:00:00"},
        {true, wxTimeSpan(), now + wxTimeSpan::Seconds(1), 0, false, 1, "Upload: retry in 00:00:01"},
        {false, wxTimeSpan(), now + wxTimeSpan::Seconds(1), 4, false, 1, "Download: retry in 00:00:01"},
        // The wait is over: what the transfer waits for now.
        {false, wxTimeSpan(), now, 0, false, 2, "Download: waiting for the core client to retry"},
        {false, wxTimeSpan(), now - wxTimeSpan::Minutes(1), 0, false, 1,
         "Download: waiting for the core client to retry"},
        {false, wxTimeSpan(), now - wxTimeSpan::Minutes(1), 0, true, 1, "Download: active"},
        {true, wxTimeSpan(), wxDateTime(), 0, false, 0, "Upload: queued"},
        {false, wxTimeSpan(), wxDateTime(), 4, true, 0, "Download: suspended (user request)"},
        {true, wxTimeSpan(), wxDateTime(), 2048, false, 0, "Upload: suspended (network bandwidth limit exceeded)"},
    };
    for (const auto& c : cases)
    {
        CFormatContext context;
        context.hostStatus.SetNetworkSuspendReason(c.networkSuspendReason);
        context.now = now;
        CPXCTransfer transfer;
        transfer.SetUpload(c.upload);
        transfer.SetProjectBackoff(c.backoff);
        transfer.SetActive(c.active);
        transfer.SetRetryCount(c.retries);
        // An invalid wxDateTime marks rows with no retry time, which leave the transfer's own
        // default in place.
        if (c.next.IsValid())
            transfer.SetNextRequestTime(c.next);
        EXPECT_EQ(c.expected, FormatTransferStatus(transfer, context)) << c.expected;
    }
}

// The context is copied out of the model that a host of the library holds.
class FormatContextTest : public ::testing::Test
{
protected:
    // Adds one host to the shared client state; the handle written to m_host is how the checks
    // find that host again.
    void SetUp() override
    {
        wxString password = "pw";
        ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("remote.example", password, 31416, false, &m_host));
    }

    // Both accessors dereference what they look up, so they hold only after SetUp has added the
    // host.
    CClientState& State() { return *CPXCClient::GetClientState(); }
    CHost& Host() { return *CClientState::FindHost(m_host); }

    CPXCClient m_client;
    PXCHOST m_host = nullptr;
};

TEST_F(FormatContextTest, HoldsTheRecordsHostStatusProjectAndApplication)
{
    CPXCProject projectRecord;
    projectRecord.SetHostHandle(m_host);
    projectRecord.SetMasterURL(Text("http://project.example/"));
    projectRecord.SetAnonymousPlatform(true);
    // Each record is wrapped in a model object and appended to the host's lists. The task below
    // reaches these objects through handles made from the same pointers with ToHandle.
    auto* project = new CProject(projectRecord);
    Host().GetProjects().Append(project);
    CPXCApp appRecord;
    appRecord.SetHostHandle(m_host);
    appRecord.SetName(Text("sample"));
    auto* app = new CApp(appRecord);
    Host().GetApps().Append(app);
    CPXCHostStatus status;
    status.SetTaskSuspendReason(4);
    status.SetNetworkSuspendReason(2048);
    // Update takes the whole status record; the two reasons set here are the ones read back from
    // the contexts below.
    Host().GetStatus().Update(status);

    CPXCTaskInstance task;
    task.SetHostHandle(m_host);
    task.SetProjectHandle(ToHandle<PXCPROJECT>(project));
    task.SetAppHandle(ToHandle<PXCAPP>(app));
    // Taken before the call, so the context's now can be checked to be no earlier than this
    // moment.
    const wxDateTime before = wxDateTime::Now();
    const CFormatContext context = CFormatContext::ForTaskInstance(task);
    EXPECT_EQ(4, context.hostStatus.GetTaskSuspendReason());
    EXPECT_TRUE(context.project.IsAnonymousPlatform());
    EXPECT_EQ("sample", context.app.GetName());
    EXPECT_TRUE(context.now.IsValid() && context.now >= before);

    CPXCTransfer transfer;
    transfer.SetHostHandle(m_host);
    // A transfer's context is built from its host; only the network reason is checked here.
    EXPECT_EQ(2048, CFormatContext::ForTransfer(transfer).hostStatus.GetNetworkSuspendReason());

    // A task whose project and application the model does not hold formats with empty ones.
    task.SetProjectHandle(nullptr);
    task.SetAppHandle(nullptr);
    const CFormatContext unknown = CFormatContext::ForTaskInstance(task);
    EXPECT_FALSE(unknown.project.IsAnonymousPlatform());
    EXPECT_EQ("", unknown.app.GetName());
}

// What the program logs while the object lives.
class CLogCapture : public wxLog
{
public:
    // The initializer installs this object as wxLog's active target and keeps the target it
    // replaced, and the destructor restores it. Nested captures must therefore end in the reverse
    // order of their start.
    CLogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLogCapture() override { wxLog::SetActiveTarget(m_previous); }

    wxString Text;

protected:
    // Every level is kept, each message followed by a newline, so the checks search the text with
    // Contains.
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { Text += message + "\n"; }

private:
    wxLog* m_previous;
};

// Launches with the programs on PATH replaced by scripts that record how they were started.
class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All directories live under the private environment's root, so each case starts with no
        // earlier scripts or records.
        m_bin = m_environment.GetRoot() + "/bin";
        m_slot = m_environment.GetRoot() + "/slots/0";
        wxFileName::Mkdir(m_bin, 0700, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(m_slot, 0700, wxPATH_MKDIR_FULL);
        m_record = m_environment.GetRoot() + "/record";
        // m_bin comes first, so a script placed there is found before a system program of the same
        // name; the system directories stay after it.
        m_environment.SetVariable("PATH", m_bin + ":/usr/bin:/bin");
        wxString password = "pw";
        ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("127.0.0.1", password, 31416, false, &m_localHost));
        ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("elsewhere.example", password, 31416, false, &m_remoteHost));
    }

    CClientState& State() { return *CPXCClient::GetClientState(); }

    // A script that writes its working directory and each argument on a line of the record file.
    wxString WriteRecorder(const wxString& path)
    {
        wxFFile file(path, "w");
        // The script writes to a temporary file and renames it only when done, so a reader that
        // waits for the record file never sees it half written. The single quotes keep spaces or
        // semicolons in the paths inside one word.
        file.Write("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"arg:$a\"; done; } > '" + m_record +
                   ".tmp'\n/bin/mv '" + m_record + ".tmp' '" + m_record + "'\n");
        file.Close();
        // The script is readable, writable and executable by the owner only; without the execute
        // bit it could not be started.
        wxFileName(path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
        return path;
    }

    wxString WaitForRecord()
    {
        // Pumps events rather than sleeping, so completion handlers can run. After ten seconds it
        // reads whatever is there.
        PumpUntil([&] { return wxFileExists(m_record); }, std::chrono::seconds(10));
        return ReadTextFile(m_record);
    }

    CPrivateEnvironment m_environment;
    CPXCClient m_client;
    wxString m_bin, m_slot, m_record;
    PXCHOST m_localHost = nullptr;
    PXCHOST m_remoteHost = nullptr;
};

TEST_F(LauncherTest, GraphicsRunOnlyForThisComputerInTheSlotWithoutAShell)
{
    // A shell parsing this file name would split it at the semicolon and run touch. The "injected"
    // checks below show the path was started as one program.
    const wxString program = WriteRecorder(m_environment.GetRoot() + "/graphics; touch injected");
    const wxString workingDirectory = wxGetCwd();
    CPXCTaskInstance task;
    task.SetGraphicsExecPath(Text(program));
    task.SetSlotPath(Text(m_slot));
    task.SetName(Text("task_0"));

    task.SetHostHandle(m_remoteHost);
    {
        CLogCapture log;
        // For a remote host's task the call fails, and the log names the task.
        EXPECT_FALSE(ExecuteGraphicsApplication(task, nullptr));
        EXPECT_TRUE(log.Text.Contains("task_0")) << log.Text;
    }

    task.SetHostHandle(m_localHost);
    ASSERT_TRUE(ExecuteGraphicsApplication(task, nullptr));
    // The record holds only the working directory and no argument lines: the program ran in the
    // slot with no arguments.
    EXPECT_EQ(m_slot + "\n", WaitForRecord());
    // The slot becomes the child's directory only; this process keeps its own.
    EXPECT_EQ(workingDirectory, wxGetCwd()) << "the program's own directory stays";
    EXPECT_FALSE(wxFileExists(m_slot + "/injected"));
    EXPECT_FALSE(wxFileExists(workingDirectory + "/injected"));

    task.SetGraphicsExecPath(Text(""));
    // An empty graphics path is refused.
    EXPECT_FALSE(ExecuteGraphicsApplication(task, nullptr));
}

TEST_F(LauncherTest, TheConsoleGoesToAnRdpClientAsOneArgument)
{
    CPXCTaskInstance task;
    task.SetHostHandle(m_remoteHost);
    task.SetName(Text("vm_task"));
    // The address has spaces, an option-like start and a semicolon, and it must reach the client
    // whole.
    task.SetRemoteDesktopAddress(Text("-x 10.0.0.5:3390; rm -rf ~"));
    {
        CLogCapture log;
        // PATH now holds only m_bin, which has no xfreerdp yet, so the launch fails and the log
        // names the package to install.
        m_environment.SetVariable("PATH", m_bin);
        EXPECT_FALSE(ExecuteRemoteDesktop(task, nullptr));
        EXPECT_TRUE(log.Text.Contains("freerdp2-x11")) << log.Text;
    }
    WriteRecorder(m_bin + "/xfreerdp");
    ASSERT_TRUE(ExecuteRemoteDesktop(task, nullptr));
    // The whole address follows /v: in the last argument, so it was neither split nor read by a
    // shell.
    EXPECT_TRUE(WaitForRecord().EndsWith("\narg:/v:-x 10.0.0.5:3390; rm -rf ~\n"));
}

TEST_F(LauncherTest, ARemoteHostsLoopbackConsoleIsTheHost)
{
    WriteRecorder(m_bin + "/xfreerdp");
    // On a remote host, a loopback name in any letter case is replaced by the host's own name and
    // the port is kept. Other names pass unchanged, and a local host keeps localhost.
    const struct
    {
        PXCHOST host;
        const char* address;
        const char* expected;
    } cases[] = {
        {m_remoteHost, "localhost:3390", "elsewhere.example:3390"},
        {m_remoteHost, "127.0.0.1:3390", "elsewhere.example:3390"},
        {m_remoteHost, "LOCALHOST", "elsewhere.example"},
        {m_remoteHost, "vm.example:3390", "vm.example:3390"},
        {m_localHost, "localhost:3390", "localhost:3390"},
    };
    for (const auto& c : cases)
    {
        // Removing the last record makes WaitForRecord wait for this run's record.
        wxRemoveFile(m_record);
        CPXCTaskInstance task;
        task.SetHostHandle(c.host);
        task.SetRemoteDesktopAddress(Text(c.address));
        ASSERT_TRUE(ExecuteRemoteDesktop(task, nullptr)) << c.address;
        EXPECT_TRUE(WaitForRecord().EndsWith(wxString("\narg:/v:") + c.expected + "\n")) << c.address;
    }
}

// A program that is missing or that fails is told in the window the user acted in, and logged.
TEST_F(LauncherTest, AMissingOrFailingProgramIsToldWhereTheUserActed)
{
    // The button sits inside the frame, and the handler bound on the frame keeps the last failure
    // note in shown.
    wxFrame frame(nullptr, wxID_ANY, "launcher");
    auto* button = new wxButton(new wxPanel(&frame), wxID_ANY, "open");
    wxString shown;
    frame.Bind(wxEVT_FAILURE_SHOW, [&](wxCommandEvent& event) { shown = event.GetString(); });
    // Writes a script that exits at once with the given status.
    const auto writeFailing = [&](const wxString& name, int status)
    {
        wxFFile file(m_bin + "/" + name, "w");
        file.Write(wxString::Format("#!/bin/sh\nexit %d\n", status));
        file.Close();
        wxFileName(m_bin + "/" + name).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    };
    CPXCTaskInstance task;
    task.SetHostHandle(m_remoteHost);
    task.SetName(Text("vm_task"));
    task.SetRemoteDesktopAddress(Text("vm.example:3390"));
    const wxString url = "https://example.org/graphics%20page";
    // Only m_bin is on PATH, so at first neither xfreerdp nor xdg-open can be found.
    m_environment.SetVariable("PATH", m_bin);

    CLogCapture log;
    // A missing program fails at once, and the note names the package that provides it.
    EXPECT_FALSE(ExecuteRemoteDesktop(task, button));
    EXPECT_TRUE(shown.Contains("Install the package freerdp2-x11")) << shown;
    EXPECT_FALSE(OpenClientURL(url, button));
    EXPECT_TRUE(shown.Contains("Install the package xdg-utils")) << shown;

    writeFailing("xfreerdp", 3);
    shown.clear();
    // A program that starts counts as success. Its exit status arrives later as a note, so events
    // are pumped until one comes.
    ASSERT_TRUE(ExecuteRemoteDesktop(task, button)) << "started: its failure comes when it ends";
    EXPECT_TRUE(PumpUntil([&] { return !shown.empty(); }, std::chrono::seconds(10)));
    // The note carries the full path found on PATH, the address and the exit status.
    EXPECT_TRUE(shown.StartsWith("The remote desktop client " + m_bin +
                                 "/xfreerdp could not open the console at "
                                 "vm.example:3390. It ended with status 3."))
        << shown;

    writeFailing("xdg-open", 4);
    shown.clear();
    ASSERT_TRUE(OpenClientURL(url, button));
    EXPECT_TRUE(PumpUntil([&] { return !shown.empty(); }, std::chrono::seconds(10)));
    // The URL appears as given, %20 included, and the same note is written to the log.
    EXPECT_TRUE(shown.StartsWith("The web browser did not open " + url + ". xdg-open ended with status 4.")) << shown;
    EXPECT_TRUE(log.Text.Contains(shown)) << log.Text;
}

TEST_F(LauncherTest, OnlyWebAddressesOpenInTheBrowser)
{
    CLogCapture log;
    // Other schemes, a plain path and a scheme that merely begins like http are all refused, and
    // each refusal is logged with its URL.
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "/usr/bin/xterm", "httpx://example.org/"})
    {
        EXPECT_FALSE(OpenClientURL(url, nullptr)) << url;
        EXPECT_TRUE(log.Text.Contains(url)) << url;
    }
    EXPECT_FALSE(wxFileExists(m_record));
    WriteRecorder(m_bin + "/xdg-open");
    // The scheme is matched regardless of letter case, and the query with & reaches xdg-open as
    // one argument.
    EXPECT_TRUE(OpenClientURL("HTTPS://example.org/graphics?a=1&b=2", nullptr));
    EXPECT_TRUE(WaitForRecord().Contains("arg:HTTPS://example.org/graphics?a=1&b=2\n"));
}
} // namespace
