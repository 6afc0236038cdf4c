// The editor's view driven through its raw IPlugView interfaces as a host
// drives it: sizes and scale factors from anywhere, two editors on one host
// run loop, a host that refuses to resize. Each row runs in a fresh process
// (a crash there fails the row, not the run), on a host frame that offers its
// run loop, and ends by checking that the editor is drawn over the whole size
// its view reports, in a window of that size.

#include "FreshProcess.h"
#include "HostPlugFrame.h"
#include "HostRunLoop.h"
#include "HostScreen.h"
#include "HostedInstance.h"
#include "RawPluginModule.h"

#include "BuiltPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace
{
using Size = HostScreen::Size;
using namespace std::chrono_literals;

// The editor's resize limits at scale 1 (the pedal's ratio).
constexpr Size smallestEditor { 200, 353 };
constexpr Size largestEditor { 1200, 2118 };

// A drawn editor covers its view but for a few stray pixels of the two blank
// colours in its artwork; a stalled or blank one leaves most of it blank.
constexpr double drawnShareWanted = 0.95;

struct Step
{
    enum class Kind
    {
        hostSize,            // onSize with the size, unchecked
        sizeReportedBack,    // onSize with what getSize reports, as a host sizing its window to it
        checkedHostSize,     // checkSizeConstraint, then onSize with its answer
        scale,               // setContentScaleFactor
        reopen,              // the view closed and a new one opened
        secondEditorClosed,  // another instance's editor opened on the same run loop, then closed
        hostRefusesResizes,  // from now on resizeView is refused
    };

    Kind kind;
    Size size {};
    float factor = 1.0f;
    bool accepted = true;
};

Step hostSize (int width, int height) { return { Step::Kind::hostSize, { width, height }, 1.0f, true }; }
Step sizeReportedBack() { return { Step::Kind::sizeReportedBack, {}, 1.0f, true }; }
Step checkedHostSize (int width, int height) { return { Step::Kind::checkedHostSize, { width, height }, 1.0f, true }; }
Step scale (float factor, bool accepted) { return { Step::Kind::scale, {}, factor, accepted }; }
Step reopen() { return { Step::Kind::reopen, {}, 1.0f, true }; }
Step secondEditorClosed() { return { Step::Kind::secondEditorClosed, {}, 1.0f, true }; }
Step hostRefusesResizes() { return { Step::Kind::hostRefusesResizes, {}, 1.0f, true }; }

struct Row
{
    const char* name;
    std::vector<Step> steps;
    // The size the view reports at the end; unset: any size within the limits.
    std::optional<Size> endsAt {};
    // The view ends at the size it opened at.
    bool keepsItsOpeningSize = false;
};

std::ostream& operator<< (std::ostream& out, const Row& row)
{
    return out << row.name;
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

const std::vector<Row> rows {
    // Sizes beyond the limits, which once overflowed JUCE's X11 image or cost gigabytes.
    { "huge_size", { hostSize (30000, 30000) }, largestEditor },
    { "size_beyond_int_pixels", { hostSize (100000, 100000) }, largestEditor },
    { "size_of_two_gigabytes", { hostSize (23000, 23000) }, largestEditor },
    { "zero_size", { hostSize (0, 0) }, smallestEditor },
    { "negative_size", { hostSize (-40, -40) }, smallestEditor },
    { "size_checked_then_taken", { checkedHostSize (100000, 100000) }, largestEditor },
    // Also where it opened beyond its limits, on a very tall display (see CMakeLists.txt).
    { "opening_size_reported_back", { sizeReportedBack() }, std::nullopt, true },

    // Scale factors: 0.25 to 5 taken, any other refused with nothing changed,
    // this editor and the next.
    { "largest_scale_largest_size", { scale (5.0f, true), checkedHostSize (100000, 100000) } },
    { "smallest_scale_smallest_size", { scale (0.25f, true), checkedHostSize (0, 0) } },
    { "scale_too_large_then_huge_size", { scale (15.0f, false), checkedHostSize (100000, 100000) }, largestEditor },
    { "scale_far_too_large", { scale (100.0f, false) }, std::nullopt, true },
    { "scale_zero_then_new_editor", { scale (0.0f, false), reopen() }, std::nullopt, true },
    { "scale_nan_then_new_editor", { scale (nan, false), reopen() }, std::nullopt, true },
    { "scale_infinite_then_new_editor", { scale (infinity, false), reopen() }, std::nullopt, true },
    { "scale_negative_then_new_editor", { scale (-1.0f, false), reopen() }, std::nullopt, true },
    { "scale_just_below_a_quarter", { scale (0.24f, false) }, std::nullopt, true },

    // Two instances on one host run loop: closing one leaves the other live.
    { "other_editor_closed_then_resized", { secondEditorClosed(), checkedHostSize (500, 900) } },

    // A resize the host refuses leaves the view at the size it has.
    { "resize_refused", { hostRefusesResizes(), scale (1.5f, true) }, std::nullopt, true },
};

int limitAt (int size, float factor)
{
    return static_cast<int> (std::ceil (static_cast<double> (size) * static_cast<double> (factor)));
}

bool withinLimits (Size size, float factor)
{
    // One pixel of slack each way for the rounding of scaled limits.
    return size.width >= limitAt (smallestEditor.width, factor) - 1 && size.width <= limitAt (largestEditor.width, factor) + 1
        && size.height >= limitAt (smallestEditor.height, factor) - 1 && size.height <= limitAt (largestEditor.height, factor) + 1;
}

// The editor's view is drawn over `size`, waiting for it as long as a busy
// machine may need.
bool waitUntilDrawn (HostRunLoop& loop, const HostScreen& screen, const HostedInstance& instance, Size size, double& share)
{
    int polls = 0;
    share = 0.0;

    return loop.pumpUntil ([&]
    {
        // Grabbing the screen costs more than a turn of the loop: look every fifth turn.
        if (polls++ % 5 != 0)
            return false;

        share = screen.drawnShare (instance.parentWindow(), size);
        return share >= drawnShareWanted;
    }, 20s);
}

// What a row's steps act on, in the child, and the problems they find.
struct RowHost
{
    HostScreen& screen;
    const RawPluginModule& module;
    HostRunLoop& loop;
    HostPlugFrame& frame;
    HostedInstance& instance;
    const FreshProcess::Report& report;
    float scaleFactor = 1.0f;
    int problems = 0;

    void problem (const std::string& text)
    {
        report.line (text);
        ++problems;
    }
};

void applyStep (const Step& step, RowHost& host)
{
    auto& view = *host.instance.view();

    switch (step.kind)
    {
        case Step::Kind::hostSize:
        case Step::Kind::checkedHostSize:
        {
            Steinberg::ViewRect rect { 0, 0, step.size.width, step.size.height };

            if (step.kind == Step::Kind::checkedHostSize)
                view.checkSizeConstraint (&rect);

            view.onSize (&rect);
            break;
        }

        case Step::Kind::sizeReportedBack:
        {
            const auto size = host.instance.reportedSize().value_or (Size {});
            Steinberg::ViewRect rect { 0, 0, size.width, size.height };
            view.onSize (&rect);
            break;
        }

        case Step::Kind::scale:
        {
            const auto answer = host.instance.scaling()->setContentScaleFactor (step.factor);

            if ((answer == Steinberg::kResultTrue) != step.accepted)
                host.problem ("scale factor " + std::to_string (step.factor) + (step.accepted ? " refused" : " taken"));

            if (answer == Steinberg::kResultTrue)
                host.scaleFactor = step.factor;

            break;
        }

        case Step::Kind::reopen:
            host.instance.closeView();

            if (! host.instance.openView (host.screen, host.frame))
                host.problem ("the editor's view did not open again");

            break;

        case Step::Kind::secondEditorClosed:
        {
            HostedInstance other (host.module);
            HostPlugFrame otherFrame (&host.loop);
            double share = 0.0;

            if (! other.isReady() || ! other.openView (host.screen, otherFrame))
                host.problem ("the second editor's view did not open");
            else if (! waitUntilDrawn (host.loop, host.screen, other, other.reportedSize().value_or (Size {}), share))
                host.problem ("the second editor did not draw itself");

            break;
        }

        case Step::Kind::hostRefusesResizes:
            host.frame.refuseResizes();
            break;
    }
}

// The view as the row leaves it: at the size it reports, in a window of that
// size, within the limits (or where it opened), and drawn all over.
void checkTheEnd (const Row& row, RowHost& host, Size opening)
{
    const auto reported = host.instance.reportedSize();

    if (! reported.has_value())
    {
        host.problem ("getSize failed");
        return;
    }

    const auto window = host.screen.embeddedWindowSize (host.instance.parentWindow());

    if (window != reported)
        host.problem ("getSize reports " + reported->text() + ", the editor's window is "
                      + (window.has_value() ? window->text() : std::string ("missing")));

    if (row.endsAt.has_value() && *reported != *row.endsAt)
        host.problem ("the view ends at " + reported->text() + ", not " + row.endsAt->text());

    if (row.keepsItsOpeningSize && *reported != opening)
        host.problem ("the view ends at " + reported->text() + ", not at its opening size " + opening.text());

    if (*reported != opening && ! withinLimits (*reported, host.scaleFactor))
        host.problem ("the view ends at " + reported->text() + ", beyond the editor's limits at scale "
                      + std::to_string (host.scaleFactor));

    double share = 0.0;

    if (! waitUntilDrawn (host.loop, host.screen, host.instance, *reported, share))
        host.problem ("only " + std::to_string (static_cast<int> (share * 100.0)) + " % of the view's "
                      + reported->text() + " drawn");
}

// The row's steps and checks, in the child. Answers the child's exit code.
int runRow (const Row& row, const FreshProcess::Report& report)
{
    HostScreen screen;

    if (! screen.isOpen())
    {
        report.line ("no display");
        return 2;
    }

    RawPluginModule module (RawPluginModule::moduleFileInBundle (BuiltPaths::bundleUnderTest()));

    if (! module.isLoaded())
    {
        report.line (module.getError());
        return 3;
    }

    HostRunLoop loop;
    HostPlugFrame frame (&loop);
    auto problems = 0;

    {
        HostedInstance instance (module);

        if (! instance.isReady() || ! instance.openView (screen, frame))
        {
            report.line ("the editor's view did not open");
            return 4;
        }

        RowHost host { screen, module, loop, frame, instance, report };
        const auto opening = instance.reportedSize().value_or (Size {});

        // The host granted the size the editor asked for as it opened: the view has it.
        if (const auto asked = frame.lastRequest(); asked.has_value() && HostedInstance::sizeOf (*asked) != opening)
            host.problem ("the editor asked for " + HostedInstance::sizeOf (*asked).text() + " as it opened, was granted it and took "
                          + opening.text());

        double share = 0.0;

        if (! waitUntilDrawn (loop, screen, instance, opening, share))
            host.problem ("the editor did not draw itself when it opened");

        for (const auto& step : row.steps)
        {
            applyStep (step, host);
            loop.pumpFor (50ms);
        }

        checkTheEnd (row, host, opening);
        problems = host.problems;
    }

    module.unload();
    return problems == 0 ? 0 : 1;
}

class ViewCallTest : public testing::TestWithParam<Row>
{
};

TEST_P (ViewCallTest, ChildEndsCleanlyWithTheEditorDrawnAtItsReportedSize)
{
    const auto& row = GetParam();
    const auto outcome = FreshProcess::run (row.name, [&row] (const FreshProcess::Report& report) { return runRow (row, report); }, 90s);

    EXPECT_TRUE (outcome.endedCleanly()) << "the host's process " << outcome.describe();
}

std::string rowName (const testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P (ViewCalls, ViewCallTest, testing::ValuesIn (rows), rowName);
} // namespace

int main (int argc, char** argv)
{
    // A child started again for one row (Windows): run that row alone.
    if (const auto caseName = FreshProcess::caseToRun (argc, argv))
    {
        for (const auto& row : rows)
            if (*caseName == row.name)
                return runRow (row, FreshProcess::reportToParent());

        return 64;
    }

    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
