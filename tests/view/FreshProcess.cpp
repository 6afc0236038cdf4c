#include "FreshProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

void FreshProcess::Report::line (const std::string& text) const
{
    const auto withEnd = text + "\n";
    const char* data = withEnd.data();
    auto left = withEnd.size();

    while (left > 0)
    {
        const auto written = ::write (fd, data, left);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return;

        data += written;
        left -= static_cast<size_t> (written);
    }
}

std::string FreshProcess::Outcome::describe() const
{
    std::string text;

    if (! finished)
        text = "still running at its time limit (killed)";
    else if (! exited)
        text = std::string ("killed by signal ") + std::to_string (signal) + " (" + strsignal (signal) + ")";
    else
        text = "exited with " + std::to_string (exitCode);

    return text + (report.empty() ? std::string() : "; its report:\n" + report);
}

FreshProcess::Outcome FreshProcess::run (const std::function<int (const Report&)>& body, std::chrono::seconds timeLimit)
{
    int channel[2];

    if (pipe (channel) != 0)
        return {};

    const auto child = fork();

    if (child == 0)
    {
        close (channel[0]);
        const auto answer = body (Report (channel[1]));
        close (channel[1]);
        // Straight out: the parent's atexit handlers and buffers are not the child's to run.
        _exit (answer);
    }

    close (channel[1]);
    Outcome outcome;

    if (child < 0)
    {
        close (channel[0]);
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    char buffer[4096];

    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();

        if (left <= 0)
            break;

        pollfd reader { channel[0], POLLIN, 0 };
        const auto ready = poll (&reader, 1, static_cast<int> (left));

        if (ready < 0 && errno == EINTR)
            continue;

        if (ready <= 0)
            break;

        const auto got = read (channel[0], buffer, sizeof (buffer));

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
        {
            outcome.finished = true; // the child closed its end: it has ended or is ending
            break;
        }

        outcome.report.append (buffer, static_cast<size_t> (got));
    }

    close (channel[0]);

    int status = 0;

    if (! outcome.finished)
        kill (child, SIGKILL);

    // A child that closed its report is given until the deadline to end.
    for (;;)
    {
        const auto waited = waitpid (child, &status, outcome.finished ? WNOHANG : 0);

        if (waited == child)
            break;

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

    outcome.exited = WIFEXITED (status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS (status) : -1;
    outcome.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    return outcome;
}
