/*
 * Turns the program's arguments into one of four commands (info, render, save-state, editor) and
 * maps each outcome to an exit code. runProgram parses the arguments through HostCommandLine and
 * turns any exception into a failure, and run picks the command by name. Each command gets its
 * plug-in from loadPlugin, which loads the bundle and applies the --state file and the control
 * settings before the command does its own work. render streams a WAV file or a generated test
 * signal through PluginHost into a WavFileWriter, and editor drives an EditorSession. Every error
 * is reported once, through fail, so a helper that returns false or null has already written its
 * message to err.
 */
#include "HostCommands.h"

#include "EditorSession.h"
#include "HostReport.h"
#include "OutputFile.h"
#include "PathCheck.h"
#include "PluginHost.h"
#include "StateRecord.h"
#include "TestSignal.h"
#include "WavFileReader.h"
#include "WavFileWriter.h"

#include <cmath>
#include <exception>
#include <new>
#include <ostream>

namespace
{
    // The rate of the generated test signal when the command line gives none; a WAV input's own
    // rate replaces it.
    constexpr double defaultSampleRate = 48000.0;

    juce::File fileFromArgument (const juce::String& path)
    {
        // Relative paths resolve against the current working directory; getChildFile leaves an
        // absolute path as given.
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
}

HostCommands::HostCommands (std::ostream& outStream, std::ostream& errStream)
    : out (outStream), err (errStream)
{
}

int HostCommands::runProgram (const juce::StringArray& arguments)
{
    // Help is given only when it is the sole argument; with other arguments beside it, the word
    // goes to the parser.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help"))
    {
        out << HostCommandLine::usage();
        return success;
    }

    juce::String error;
    const auto commandLine = HostCommandLine::parse (arguments, error);

    if (! commandLine.has_value())
    {
        // A parse failure exits with badUsage (2), which tells it apart from a command that ran
        // and failed (1).
        err << "vozarev-host: " << error << "\n" << HostCommandLine::usage();
        return badUsage;
    }

    // The bad_alloc handler must come before the std::exception one: bad_alloc is itself a
    // std::exception and would otherwise be caught by the general handler.
    try
    {
        return run (*commandLine);
    }
    catch (const std::bad_alloc&)
    {
        return fail ("out of memory running " + commandLine->command);
    }
    catch (const std::exception& e)
    {
        return fail (commandLine->command + " failed: " + e.what());
    }
}

int HostCommands::run (const HostCommandLine& commandLine)
{
    if (commandLine.command == "info")       return info (commandLine);
    if (commandLine.command == "render")     return render (commandLine);
    if (commandLine.command == "save-state") return saveState (commandLine);
    if (commandLine.command == "editor")     return editor (commandLine);

    return fail ("unknown command " + commandLine.command);
}

int HostCommands::info (const HostCommandLine& commandLine)
{
    const auto host = loadPlugin (commandLine);

    if (host == nullptr)
        return failure;

    out << HostReport::describe (*host);
    return success;
}

int HostCommands::render (const HostCommandLine& commandLine)
{
    // files holds either an input and an output, or only an output, so the last entry is always
    // the output.
    const auto hasInputFile = commandLine.files.size() == 2;
    const auto inputFile = hasInputFile ? fileFromArgument (commandLine.files[0]) : juce::File();
    const auto outputPath = fileFromArgument (commandLine.files[commandLine.files.size() - 1]);
    juce::Array<juce::File> inputs;
    // Declared at function scope because readInput captures it by reference and is still called
    // later, inside host->render.
    std::unique_ptr<WavFileReader> reader;
    juce::AudioBuffer<float> testSignal;
    PluginHost::InputSource readInput;
    int numInputChannels = 0;
    double sampleRate = commandLine.sampleRate.value_or (defaultSampleRate);
    juce::int64 extraSamples = 0;
    juce::String error;

    if (hasInputFile)
    {
        inputs.add (inputFile);
        reader = WavFileReader::open (inputFile, error);

        if (reader == nullptr)
            return fail (error);

        if (reader->getWarning().isNotEmpty())
            err << "vozarev-host: warning: " << inputFile.getFullPathName() << ": " << reader->getWarning() << "\n";

        // A WAV input's own rate wins over --sample-rate.
        sampleRate = reader->getSampleRate();
        // The tail is rounded to whole samples: 1.5 s at 44100 Hz gives 66150 samples. Only a file
        // input gets a tail; the test signal keeps extraSamples at 0.
        extraSamples = static_cast<juce::int64> (std::llround (commandLine.tailSeconds * sampleRate));
        readInput = [&] (juce::AudioBuffer<float>& block, int maxFrames) { return reader->read (block, maxFrames); };
        numInputChannels = reader->getNumChannels();
    }
    else
    {
        testSignal = TestSignal::create (sampleRate);
        // sourceFor keeps a reference to testSignal, which is why the buffer lives at function
        // scope and not inside this branch.
        readInput = PluginHost::sourceFor (testSignal);
        numInputChannels = testSignal.getNumChannels();
    }

    const auto host = loadPlugin (commandLine);

    if (host == nullptr)
        return failure;

    // The layout is set before prepare, because PluginHost::setLayout asserts that the plug-in is
    // not yet prepared.
    if (commandLine.mono)
    {
        if (! host->setLayout (PluginHost::layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())))
            return fail ("the plug-in refuses the mono layout");
    }

    // Refused before any work, and replaced only when whole. The state file
    // is an input too.
    if (commandLine.stateFile.isNotEmpty())
        inputs.add (fileFromArgument (commandLine.stateFile));

    // Passing inputs makes the writer refuse an output path that is the input WAV or the state
    // file, links included. The channel count is taken after any mono layout change.
    const auto writer = WavFileWriter::create (outputPath, inputs, sampleRate, host->getNumChannels(), error);

    if (writer == nullptr)
        return fail (error);

    juce::String writeError;
    // writeError is filled only by the writer, so an empty writeError after a failed render means
    // the read failed instead.
    const auto writeOutput = [&] (const juce::AudioBuffer<float>& block, int numFrames)
    {
        return writer->write (block, numFrames, writeError);
    };

    host->prepare (sampleRate, commandLine.blockSize);
    const auto rendered = host->render (numInputChannels, readInput, commandLine.blockSize, extraSamples, writeOutput);
    // Resources are released whether or not the render succeeded.
    host->release();

    if (! rendered)
        return fail (writeError.isNotEmpty() ? writeError : "cannot read the samples of " + inputFile.getFullPathName());

    if (! writer->finish (error))
        return fail (error);

    // The frame count includes the silent tail.
    out << "Rendered " << writer->getFramesWritten() << " samples, " << host->getNumChannels() << " channels at "
        << sampleRate << " Hz to " << outputPath.getFullPathName() << "\n";
    return success;
}

int HostCommands::saveState (const HostCommandLine& commandLine)
{
    const auto host = loadPlugin (commandLine);

    // files[0] is where save-state writes. The || stops before writeState when loading failed, and
    // loadPlugin has already reported that failure.
    if (host == nullptr || ! writeState (*host, fileFromArgument (commandLine.files[0])))
        return failure;

    return success;
}

int HostCommands::editor (const HostCommandLine& commandLine)
{
    const auto host = loadPlugin (commandLine);

    if (host == nullptr)
        return failure;

    juce::String error;
    auto session = EditorSession::open (*host, commandLine.editorSize, error);

    if (session == nullptr)
        return fail (error);

    const auto bounds = session->getEditorScreenBounds();
    out << "Editor: " << bounds.getWidth() << " x " << bounds.getHeight() << "\n";

    // Drags are made one after another, in command-line order.
    for (const auto& action : commandLine.pointerActions)
        session->drag (action.from, action.to);

    if (commandLine.snapshotFile.isNotEmpty())
    {
        const auto image = session->snapshot();
        const auto file = fileFromArgument (commandLine.snapshotFile);

        if (! writePng (image, file, error))
            return fail (error);

        out << "Wrote the snapshot to " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";

        // A snapshot smaller than the editor's bounds means part of the editor is off screen. This
        // is only a warning: the command still succeeds.
        if (image.getBounds() != bounds.withZeroOrigin())
            err << "vozarev-host: warning: the screen shows only " << image.getWidth() << " x " << image.getHeight()
                << " of the editor's " << bounds.getWidth() << " x " << bounds.getHeight() << "\n";
    }

    // The editor is closed before the state is read for --save-state, so the saved state is the
    // one the drags left behind.
    session.reset();

    if (commandLine.savedStateFile.isNotEmpty() && ! writeState (*host, fileFromArgument (commandLine.savedStateFile)))
        return failure;

    return success;
}

bool HostCommands::writePng (const juce::Image& image, const juce::File& file, juce::String& error)
{
    // An invalid image means snapshot found none of the editor on screen, and nothing is written.
    if (! image.isValid())
    {
        error = "cannot write the snapshot " + file.getFullPathName() + ": nothing of the editor is on screen";
        return false;
    }

    // There are no inputs to guard here. If the PNG write fails, output is dropped without commit,
    // so the target file is left as it was.
    auto output = OutputFile::create (file, {}, error);
    juce::PNGImageFormat png;

    if (output == nullptr)
        return false;

    if (! png.writeImageToStream (image, output->getStream()))
    {
        error = "cannot write the snapshot " + file.getFullPathName();
        return false;
    }

    return output->commit (error);
}

// Reports its own errors through fail, so callers only return failure.
std::unique_ptr<PluginHost> HostCommands::loadPlugin (const HostCommandLine& commandLine)
{
    juce::String error;
    auto host = PluginHost::load (commandLine.bundle, error);

    if (host == nullptr)
    {
        fail (error);
        return nullptr;
    }

    if (! applySettings (*host, commandLine))
        return nullptr;

    return host;
}

bool HostCommands::applySettings (PluginHost& host, const HostCommandLine& commandLine)
{
    // The state file is restored first, so the control settings below apply on top of it.
    if (commandLine.stateFile.isNotEmpty())
    {
        const auto file = fileFromArgument (commandLine.stateFile);
        juce::String error;
        auto preset = readStateFile (file, error);

        if (! preset.has_value())
        {
            fail (error);
            return false;
        }

        if (! host.restorePreset (*preset))
        {
            fail ("the plug-in refused the state in " + file.getFullPathName());
            return false;
        }
    }

    // With no controls given, the plug-in's state is not read back or rewritten.
    if (! commandLine.setsControls())
        return true;

    auto state = host.getComponentState();

    if (! state.has_value())
    {
        fail ("cannot read the plug-in's state");
        return false;
    }

    // Each control keeps the state's value unless the command line gives one; with only a room
    // size of 0.8 given, only roomSize changes. switchOff can turn the plug-in off but never on.
    auto record = StateRecord::readFrom (*state);
    record.roomSize = commandLine.roomSize.value_or (record.roomSize);
    record.width = commandLine.width.value_or (record.width);
    record.damping = commandLine.damping.value_or (record.damping);
    record.wetLevel = commandLine.wetLevel.value_or (record.wetLevel);
    record.dryLevel = commandLine.dryLevel.value_or (record.dryLevel);
    record.enabled = record.enabled && ! commandLine.switchOff;
    // The edited record goes back into the same state block, which is then handed to the plug-in
    // whole.
    record.writeInto (*state);

    if (! host.setComponentState (*state))
    {
        fail ("the plug-in refused its own state with the settings given");
        return false;
    }

    return true;
}

bool HostCommands::writeState (PluginHost& host, const juce::File& file)
{
    const auto state = host.getComponentState();

    if (! state.has_value())
    {
        fail ("cannot read the plug-in's state");
        return false;
    }

    juce::String error;

    // The file is replaced only once all the bytes are written, so a failure leaves the old file
    // in place.
    if (! OutputFile::replaceWithData (file, state->getData(), state->getSize(), error))
    {
        fail (error);
        return false;
    }

    out << "Wrote " << state->getSize() << " bytes of state to " << file.getFullPathName() << "\n";
    return true;
}

std::optional<juce::MemoryBlock> HostCommands::readStateFile (const juce::File& file, juce::String& error)
{
    // The returned nullopt converts to the function's empty optional.
    const auto refuse = [&] (const juce::String& cause)
    {
        error = "cannot read the state file " + file.getFullPathName() + ": " + cause;
        return std::nullopt;
    };

    // false: a missing state file is an error, unlike a missing output file.
    const auto pathProblem = PathCheck::problemWith (PathCheck::statusOf (file), false);

    if (pathProblem.isNotEmpty())
        return refuse (pathProblem);

    juce::FileInputStream stream (file);

    if (stream.failedToOpen())
        return refuse (stream.getStatus().getErrorMessage());

    const auto size = stream.getTotalLength();

    // The size is checked before the buffer is made, so an oversized file allocates nothing.
    if (size > HostCommandLine::largestStateFile)
        return refuse ("it holds " + juce::String (size) + " bytes, more than the " + juce::String (HostCommandLine::largestStateFile)
                       + " a state may have");

    // Read straight into the form it is restored in.
    auto preset = ComponentState::makePreset (static_cast<size_t> (size));

    // A short read is refused, so a partly read state is never restored.
    if (stream.read (ComponentState::stateIn (preset), static_cast<int> (size)) != static_cast<int> (size))
        return refuse ("it could not be read whole");

    return preset;
}

// Returns failure so callers can write return fail (...).
int HostCommands::fail (const juce::String& message)
{
    err << "vozarev-host: error: " << message << "\n";
    return failure;
}
