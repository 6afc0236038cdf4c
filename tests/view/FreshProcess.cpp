/*
 * Runs a test case in a separate child process and collects what it reported and how it ended. On
 * POSIX, run forks: the child runs the body with a Report on the pipe's write end and leaves
 * through _exit with the body's answer. Meanwhile the parent polls the read end until end-of-file
 * or the deadline, then reaps the child with waitpid. On Windows, run starts this same executable
 * again with caseOption and the case name, and routes the child's stdout and stderr into a pipe
 * that is drained until the process ends or is terminated; there the child finds its case with
 * caseToRun and writes through reportToParent. Outcome::describe turns the collected flags, codes
 * and text into one message.
 */
#include "FreshProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
 #include <io.h>
 #include <windows.h>
#else
 #include <csignal>
 #include <poll.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace
{
// Run appends the case name to this prefix on the child's command line, and caseToRun matches the
// prefix and returns whatever follows it.
const std::string caseOption = "--fresh-process-case=";

// A Windows crash ends the process with its exception code, best read in hex.
std::string hex (int value)
{
    char text[16];
    // Sixteen bytes hold "0x", eight hex digits and the terminator. The cast to unsigned prints a
    // negative code as its two's-complement bits, e.g. -1 as 0xffffffff.
    std::snprintf (text, sizeof (text), "0x%08x", static_cast<unsigned int> (value));
    return text;
}

#if defined(_WIN32)
// _write takes an unsigned int count, so the size is narrowed; like ::write, it answers the bytes
// written or a negative value on error.
long writeSome (int fd, const char* data, std::size_t size) { return _write (fd, data, static_cast<unsigned int> (size)); }
#else
long writeSome (int fd, const char* data, std::size_t size) { return ::write (fd, data, size); }
#endif
} // namespace

// Writes the text and a newline, retrying after EINTR and moving past partial writes. Any other
// failure, or a write of zero bytes, abandons the rest of the line without any error.
void FreshProcess::Report::line (const std::string& text) const
{
    // The newline is joined to the text first, so a line and its end go out in the same writes.
    const auto withEnd = text + "\n";
    const char* data = withEnd.data();
    auto left = withEnd.size();

    while (left > 0)
    {
        const auto written = writeSome (fd, data, left);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return;

        data += written;
        left -= static_cast<std::size_t> (written);
    }
}

FreshProcess::Report FreshProcess::reportToParent() noexcept
{
    // Descriptor 1 is standard output, which the Windows parent connects to its pipe's write end.
    return Report (1);
}

std::optional<std::string> FreshProcess::caseToRun (int argc, char** argv)
{
    // Looks at the arguments after the program name for the first one that starts with caseOption;
    // e.g. "--fresh-process-case=open" gives "open". Without such an argument the answer is
    // nullopt.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], caseOption.c_str(), caseOption.size()) == 0)
            return std::string (argv[i] + caseOption.size());

    return std::nullopt;
}

std::string FreshProcess::Outcome::describe() const
{
    std::string text;

    // One cause is picked, in order. Not finished means the time limit killed the child; next
    // comes a signal; otherwise the exit code is shown in decimal and hex, e.g. "exited with 3
    // (0x00000003)". Any report follows on new lines.
    if (! finished)
        text = "still running at its time limit (killed)";
    else if (! exited)
        text = "killed by signal " + std::to_string (signal);
    else
        text = "exited with " + std::to_string (exitCode) + " (" + hex (exitCode) + ")";

    return text + (report.empty() ? std::string() : "; its report:\n" + report);
}

#if defined(_WIN32)

// The body is unused here: the child is this executable again and learns its case from the command
// line.
FreshProcess::Outcome FreshProcess::run (const std::string& caseName, const std::function<int (const Report&)>&,
                                         std::chrono::seconds timeLimit)
{
    Outcome outcome;
    // Pipe handles are created inheritable so that the child can receive the write end as its
    // output.
    SECURITY_ATTRIBUTES inheritable { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
    HANDLE readEnd = nullptr, writeEnd = nullptr;

    if (! CreatePipe (&readEnd, &writeEnd, &inheritable, 0))
        return outcome;

    // The read end stays with the parent, so the child inherits only the write end.
    SetHandleInformation (readEnd, HANDLE_FLAG_INHERIT, 0);

    char self[MAX_PATH] {};
    GetModuleFileNameA (nullptr, self, MAX_PATH);
    // The path is quoted so that spaces in it do not split the command line.
    auto commandLine = "\"" + std::string (self) + "\" " + caseOption + caseName;

    STARTUPINFOA startup {};
    startup.cb = sizeof (startup);
    // Stdout and stderr both go into the pipe, so anything the child prints, reportToParent lines
    // included, lands in the report.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle (STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION child {};

    const auto started = CreateProcessA (nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    // The parent drops its copy of the write end at once, which leaves the child's inherited
    // handle as the only writer.
    CloseHandle (writeEnd);

    if (! started)
    {
        CloseHandle (readEnd);
        outcome.report = "could not start: error " + std::to_string (GetLastError());
        return outcome;
    }

    // Read as the child writes, without blocking, until it ends or its time is up.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    // Reads only as much as PeekNamedPipe says is waiting, so ReadFile never blocks on an empty
    // pipe. It stops on a failed read or a read of zero bytes.
    const auto drain = [&]
    {
        DWORD available = 0;

        while (PeekNamedPipe (readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0)
        {
            char buffer[4096];
            DWORD got = 0;

            if (! ReadFile (readEnd, buffer, sizeof (buffer), &got, nullptr) || got == 0)
                return;

            outcome.report.append (buffer, got);
        }
    };

    // Each round drains the pipe, then waits up to 20 ms for the process to end. Past the deadline
    // the child is terminated with code 1 and waited for without a limit.
    for (;;)
    {
        drain();

        if (WaitForSingleObject (child.hProcess, 20) == WAIT_OBJECT_0)
        {
            outcome.finished = true;
            break;
        }

        if (std::chrono::steady_clock::now() >= deadline)
        {
            TerminateProcess (child.hProcess, 1);
            WaitForSingleObject (child.hProcess, INFINITE);
            break;
        }
    }

    // This last drain picks up whatever was written between the previous drain and the end of the
    // process.
    drain();
    DWORD exitCode = 1;
    GetExitCodeProcess (child.hProcess, &exitCode);
    // Exited is set whether the child ended on its own or was terminated: a crash appears as its
    // exception code and a terminated child as 1, while finished tells the two apart.
    outcome.exited = true;
    outcome.exitCode = static_cast<int> (exitCode);

    CloseHandle (child.hThread);
    CloseHandle (child.hProcess);
    CloseHandle (readEnd);
    return outcome;
}

#else

// The case name is unused here, because the forked child already holds the body.
FreshProcess::Outcome FreshProcess::run (const std::string&, const std::function<int (const Report&)>& body,
                                         std::chrono::seconds timeLimit)
{
    int channel[2];

    // Without a pipe nothing runs, and the default Outcome reads as not finished.
    if (pipe (channel) != 0)
        return {};

    const auto child = fork();

    if (child == 0)
    {
        close (channel[0]);
        // The body's answer becomes the exit status, of which only the low 8 bits survive, so e.g.
        // 256 arrives as 0.
        const auto answer = body (Report (channel[1]));
        close (channel[1]);
        // Straight out: the parent's atexit handlers and buffers are not the child's to run.
        _exit (answer);
    }

    // The parent's write end must be closed first; otherwise the read end would never reach
    // end-of-file, because a writer would still be open.
    close (channel[1]);
    Outcome outcome;

    // Fork failed: the answer is the default Outcome with no report.
    if (child < 0)
    {
        close (channel[0]);
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    char buffer[4096];

    for (;;)
    {
        // The time left is recomputed every round, so poll never waits past the deadline; e.g.
        // with 1500 ms left, 1500 is the poll timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();

        if (left <= 0)
            break;

        pollfd reader { channel[0], POLLIN, 0 };
        const auto ready = poll (&reader, 1, static_cast<int> (left));

        if (ready < 0 && errno == EINTR)
            continue;

        // A poll timeout (0) or error ends the reading with finished still false, so the child is
        // killed below.
        if (ready <= 0)
            break;

        // Reads up to 4096 bytes of what is ready. A line split across reads is made whole by the
        // later appends.
        const auto got = read (channel[0], buffer, sizeof (buffer));

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
        {
            outcome.finished = true; // the child closed its end: it has ended or is ending
            break;
        }

        outcome.report.append (buffer, static_cast<std::size_t> (got));
    }

    close (channel[0]);

    // A child that was still running at the deadline is killed, and the waitpid below then blocks
    // until it is reaped.
    if (! outcome.finished)
        kill (child, SIGKILL);

    // A child that closed its report is given until the deadline to end.
    int status = 0;

    for (;;)
    {
        // If finished, WNOHANG checks every 10 ms until the child is reaped. Once the deadline
        // passes, finished is cleared and the child is killed, and the following waits block.
        const auto waited = waitpid (child, &status, outcome.finished ? WNOHANG : 0);

        if (waited == child)
            break;

        // Any waitpid error other than EINTR returns what was collected, with exited still false.
        if (waited < 0 && errno != EINTR)
            return outcome;

        if (outcome.finished && std::chrono::steady_clock::now() >= deadline)
        {
            outcome.finished = false;
            kill (child, SIGKILL);
        }
        else if (outcome.finished)
        {
            usleep (10000);
        }
    }

    // A normal exit gives its code and signal 0; death by a signal gives exitCode -1 and the
    // signal's number.
    outcome.exited = WIFEXITED (status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS (status) : -1;
    outcome.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    return outcome;
}

#endif
