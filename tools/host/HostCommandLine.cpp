/*
 * Turns the argument list into a HostCommandLine in one pass. The first argument must name a
 * command. Each "--" argument is looked up in a table that says whether it takes the next argument
 * as its value and which commands accept it, and applyOption checks and stores that value. Other
 * arguments are positional: the first is the bundle and the rest are files, whose count
 * checkFileCount checks against the command. Any failure returns nothing, with the message in
 * error.
 */
#include "HostCommandLine.h"

#include "WavFileReader.h"

#include <cmath>
#include <cstdlib>

namespace
{
    struct OptionRule
    {
        const char* name;
        bool takesValue;
        // A space-separated list of the command names that accept this option.
        const char* commands;
    };

    // Doubles as the list of valid commands, since every command accepts the settings options.
    constexpr const char* stateCommands = "info render save-state editor";

    // An option must appear here to be accepted at all; one listed here that applyOption does not
    // handle gives "unhandled option".
    constexpr OptionRule optionRules[] = {
        { "--state", true, stateCommands },
        { "--room", true, stateCommands },
        { "--width", true, stateCommands },
        { "--damping", true, stateCommands },
        { "--wet", true, stateCommands },
        { "--dry", true, stateCommands },
        { "--off", false, stateCommands },
        { "--block", true, "render" },
        { "--rate", true, "render" },
        { "--tail", true, "render" },
        { "--mono", false, "render" },
        { "--size", true, "editor" },
        { "--click", true, "editor" },
        { "--drag", true, "editor" },
        { "--snapshot", true, "editor" },
        { "--save-state", true, "editor" },
    };

    const OptionRule* findOption (const juce::String& name)
    {
        // Exact, case-sensitive match, so "--room=3" is not found.
        for (const auto& rule : optionRules)
            if (name == rule.name)
                return &rule;

        return nullptr;
    }

    std::optional<double> parseNumber (const juce::String& text)
    {
        const auto utf8 = text.trim().toStdString();

        if (utf8.empty())
            return std::nullopt;

        char* end = nullptr;
        const auto value = std::strtod (utf8.c_str(), &end);

        // strtod must use the whole string, so "0.5x" fails; "inf" and "nan" parse but are turned
        // away as not finite.
        if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    std::optional<int> parseInteger (const juce::String& text)
    {
        const auto value = parseNumber (text);

        // "3.0" gives 3 and "3.5" is refused; the 1e9 bound keeps the cast within int's range.
        if (! value.has_value() || *value != std::floor (*value) || std::abs (*value) > 1.0e9)
            return std::nullopt;

        return static_cast<int> (*value);
    }

    // "X,Y" (or "WxH" with the given separator)
    template <typename Number>
    std::optional<Number> within (std::optional<Number> number, Number lowest, Number highest)
    {
        // Bounds are inclusive, and an empty number stays empty.
        if (number.has_value() && *number >= lowest && *number <= highest)
            return number;

        return std::nullopt;
    }

    std::optional<juce::Point<int>> parsePoint (const juce::String& text, const juce::String& separator)
    {
        if (! text.contains (separator))
            return std::nullopt;

        // "640x480" splits into 640 and 480; "1,2,3" fails because "2,3" is not an integer.
        const auto x = parseInteger (text.upToFirstOccurrenceOf (separator, false, false));
        const auto y = parseInteger (text.fromFirstOccurrenceOf (separator, false, false));

        if (! x.has_value() || ! y.has_value())
            return std::nullopt;

        return juce::Point<int> (*x, *y);
    }
}

std::optional<HostCommandLine> HostCommandLine::parse (const juce::StringArray& arguments, juce::String& error)
{
    if (arguments.isEmpty())
    {
        error = "no command given";
        return std::nullopt;
    }

    HostCommandLine commandLine;
    commandLine.command = arguments[0];

    // Command names are case-sensitive.
    if (! juce::StringArray::fromTokens (stateCommands, false).contains (commandLine.command))
    {
        error = "unknown command \"" + commandLine.command + "\"";
        return std::nullopt;
    }

    juce::StringArray positional;

    for (int i = 1; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        // Anything without a leading "--" is positional, and positional arguments may come between
        // options.
        if (! argument.startsWith ("--"))
        {
            positional.add (argument);
            continue;
        }

        const auto* rule = findOption (argument);

        if (rule == nullptr || ! juce::StringArray::fromTokens (rule->commands, false).contains (commandLine.command))
        {
            error = "unknown option " + argument + " for " + commandLine.command;
            return std::nullopt;
        }

        juce::String value;

        if (rule->takesValue)
        {
            // Taking the value moves i past it, and the value is taken even if it starts with
            // "--": "--state --off" reads "--off" as a file name.
            if (++i >= arguments.size())
            {
                error = "option " + argument + " needs a value";
                return std::nullopt;
            }

            value = arguments[i];
        }

        // A repeated option overwrites the earlier value, except --click and --drag, which add to
        // the list.
        error = commandLine.applyOption (argument, value);

        if (error.isNotEmpty())
            return std::nullopt;
    }

    if (positional.isEmpty())
    {
        error = commandLine.command + " needs the plug-in's bundle";
        return std::nullopt;
    }

    commandLine.bundle = positional[0];
    positional.remove (0);
    commandLine.files = positional;

    error = commandLine.checkFileCount();

    if (error.isNotEmpty())
        return std::nullopt;

    return commandLine;
}

juce::String HostCommandLine::applyOption (const juce::String& name, const juce::String& value)
{
    const auto invalid = [&] { return "invalid value \"" + value + "\" for " + name; };

    // File names are stored as given; nothing here checks that they exist.
    if (name == "--state")      { stateFile = value; return {}; }
    if (name == "--snapshot")   { snapshotFile = value; return {}; }
    if (name == "--save-state") { savedStateFile = value; return {}; }
    if (name == "--off")        { switchOff = true; return {}; }
    if (name == "--mono")       { mono = true; return {}; }

    const std::pair<const char*, std::optional<float>*> controls[] = {
        { "--room", &roomSize }, { "--width", &width }, { "--damping", &damping },
        { "--wet", &wetLevel }, { "--dry", &dryLevel },
    };

    // Controls take any finite number, with no range checked here.
    for (const auto& [controlName, control] : controls)
    {
        if (name == controlName)
        {
            const auto number = parseNumber (value);

            if (! number.has_value())
                return invalid();

            *control = static_cast<float> (*number);
            return {};
        }
    }

    if (name == "--block")
    {
        const auto number = within (parseInteger (value), 1, 65536);

        if (! number.has_value())
            return invalid() + " (1 to 65536 samples)";

        blockSize = *number;
        return {};
    }

    if (name == "--rate")
    {
        const auto number = within (parseNumber (value), WavFileReader::lowestSampleRate, WavFileReader::highestSampleRate);

        if (! number.has_value())
            return invalid() + " (" + WavFileReader::describeSampleRates() + ")";

        // Stored as an optional so checkFileCount can tell whether the rate was given.
        sampleRate = number;
        return {};
    }

    if (name == "--tail")
    {
        const auto number = within (parseNumber (value), 0.0, 60.0);

        if (! number.has_value())
            return invalid() + " (0 to 60 seconds)";

        tailSeconds = *number;
        return {};
    }

    if (name == "--size")
    {
        // Lower-casing accepts "800X600" as well as "800x600".
        const auto size = parsePoint (value.toLowerCase(), "x");

        if (! size.has_value() || size->x < 1 || size->y < 1 || size->x > 8192 || size->y > 8192)
            return invalid() + " (WxH)";

        editorSize = size;
        return {};
    }

    if (name == "--click")
    {
        const auto point = parsePoint (value, ",");

        if (! point.has_value())
            return invalid() + " (X,Y)";

        // A click is kept as a drag that starts and ends at one point.
        pointerActions.push_back ({ *point, *point });
        return {};
    }

    if (name == "--drag")
    {
        const auto from = parsePoint (value.upToFirstOccurrenceOf (":", false, false), ",");
        const auto to = parsePoint (value.fromFirstOccurrenceOf (":", false, false), ",");

        // "10,20:30,40" splits at the first colon into from (10,20) and to (30,40).
        if (! value.contains (":") || ! from.has_value() || ! to.has_value())
            return invalid() + " (X1,Y1:X2,Y2)";

        pointerActions.push_back ({ *from, *to });
        return {};
    }

    // Reached only by an option that is listed in optionRules but not handled above.
    return "unhandled option " + name;
}

juce::String HostCommandLine::checkFileCount() const
{
    const auto count = files.size();

    if (command == "info" && count != 0)
        return "info takes only the bundle";

    if (command == "render" && (count < 1 || count > 2))
        return "render takes the bundle, an optional input WAV and the output WAV";

    // With two files the first is the input, whose rate is the one used.
    if (command == "render" && count == 2 && sampleRate.has_value())
        return "--rate is for the built-in test signal; an input file brings its own rate";

    if (command == "save-state" && count != 1)
        return "save-state takes the bundle and the file to write";

    if (command == "editor" && count != 0)
        return "editor takes the bundle and options only";

    return {};
}

bool HostCommandLine::setsControls() const
{
    // An optional tests true whenever it is set, so "--wet 0" counts as setting a control.
    return roomSize || width || damping || wetLevel || dryLevel || switchOff;
}

juce::String HostCommandLine::usage()
{
    // largestStateFile >> 20 turns bytes into MiB, so the text says 256.
    return "usage: vozarev-host <command> <bundle.vst3> ...\n"
           "  info <bundle> [settings]\n"
           "      print what a host sees: identity, buses, layouts, parameters, latency, tail, state\n"
           "  render <bundle> [in.wav] out.wav [settings] [--block N] [--rate HZ] [--tail S] [--mono]\n"
           "      run a WAV file (or, without one, the built-in test signal) through the plug-in\n"
           "      and write 32-bit float WAV; --tail adds seconds of silence after an input file\n"
           "      (default 2), --rate sets the test signal's rate (default 48000), --mono uses\n"
           "      the mono layout\n"
           "  save-state <bundle> FILE [settings]\n"
           "      write the plug-in's component state as a VST3 host stores it\n"
           "  editor <bundle> [settings] [--size WxH] [--click X,Y]... [--drag X1,Y1:X2,Y2]...\n"
           "         [--snapshot out.png] [--save-state FILE]\n"
           "      open the plug-in's editor, click and drag at editor coordinates, grab it\n"
           "settings (applied in this order, before the command runs):\n"
           "  --state FILE     restore a component state saved by save-state (or by a host);\n"
           "                   a regular file of at most " + juce::String (largestStateFile >> 20) + " MiB\n"
           "  --room X  --width X  --damping X  --wet X  --dry X   set a control\n"
           "  --off            switch the effect off\n";
}
