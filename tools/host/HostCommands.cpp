#include "HostCommands.h"

#include "EditorSession.h"
#include "HostReport.h"
#include "PluginHost.h"
#include "StateRecord.h"
#include "TestSignal.h"
#include "WavFile.h"

#include <cmath>
#include <exception>
#include <ostream>

namespace
{
    constexpr double defaultSampleRate = 48000.0;

    juce::File fileFromArgument (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
}

HostCommands::HostCommands (std::ostream& outStream, std::ostream& errStream)
    : out (outStream), err (errStream)
{
}

int HostCommands::runProgram (const juce::StringArray& arguments)
{
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help"))
    {
        out << HostCommandLine::usage();
        return success;
    }

    juce::String error;
    const auto commandLine = HostCommandLine::parse (arguments, error);

    if (! commandLine.has_value())
    {
        err << "vozarev-host: " << error << "\n" << HostCommandLine::usage();
        return badUsage;
    }

    try
    {
        return run (*commandLine);
    }
    catch (const std::exception& e)
    {
        return fail (e.what());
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
    WavFile::Audio input;
    auto extraSamples = 0;

    if (commandLine.files.size() == 2)
    {
        juce::String error;
        auto audio = WavFile::read (fileFromArgument (commandLine.files[0]), error);

        if (! audio.has_value())
            return fail (error);

        input = std::move (*audio);
        extraSamples = static_cast<int> (std::lround (commandLine.tailSeconds * input.sampleRate));
    }
    else
    {
        input.sampleRate = commandLine.sampleRate.value_or (defaultSampleRate);
        input.samples = TestSignal::create (input.sampleRate);
    }

    const auto host = loadPlugin (commandLine);

    if (host == nullptr)
        return failure;

    if (commandLine.mono)
    {
        if (! host->setLayout (PluginHost::layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())))
            return fail ("the plug-in refuses the mono layout");
    }

    host->prepare (input.sampleRate, commandLine.blockSize);
    const auto output = host->render (input.samples, commandLine.blockSize, extraSamples);
    host->release();

    const auto outputFile = fileFromArgument (commandLine.files[commandLine.files.size() - 1]);
    juce::String error;

    if (! WavFile::write (outputFile, output, input.sampleRate, error))
        return fail (error);

    out << "Rendered " << output.getNumSamples() << " samples, " << output.getNumChannels() << " channels at "
        << input.sampleRate << " Hz to " << outputFile.getFullPathName() << "\n";
    return success;
}

int HostCommands::saveState (const HostCommandLine& commandLine)
{
    const auto host = loadPlugin (commandLine);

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

    for (const auto& action : commandLine.pointerActions)
        session->drag (action.from, action.to);

    if (commandLine.snapshotFile.isNotEmpty())
    {
        const auto image = session->snapshot();
        const auto file = fileFromArgument (commandLine.snapshotFile);

        if (! writePng (image, file))
            return fail ("cannot write the snapshot " + file.getFullPathName());

        out << "Wrote the snapshot to " << file.getFullPathName() << "\n";
    }

    session.reset();

    if (commandLine.savedStateFile.isNotEmpty() && ! writeState (*host, fileFromArgument (commandLine.savedStateFile)))
        return failure;

    return success;
}

bool HostCommands::writePng (const juce::Image& image, const juce::File& file)
{
    if (! image.isValid())
        return false;

    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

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
    if (commandLine.stateFile.isNotEmpty())
    {
        const auto file = fileFromArgument (commandLine.stateFile);
        juce::MemoryBlock state;

        if (! file.existsAsFile() || ! file.loadFileAsData (state))
        {
            fail ("cannot read the state file " + file.getFullPathName());
            return false;
        }

        if (! host.setComponentState (state))
        {
            fail ("the plug-in refused the state in " + file.getFullPathName());
            return false;
        }
    }

    if (! commandLine.setsControls())
        return true;

    auto state = host.getComponentState();

    if (! state.has_value())
    {
        fail ("cannot read the plug-in's state");
        return false;
    }

    auto record = StateRecord::readFrom (*state);
    record.roomSize = commandLine.roomSize.value_or (record.roomSize);
    record.width = commandLine.width.value_or (record.width);
    record.damping = commandLine.damping.value_or (record.damping);
    record.wetLevel = commandLine.wetLevel.value_or (record.wetLevel);
    record.dryLevel = commandLine.dryLevel.value_or (record.dryLevel);
    record.enabled = record.enabled && ! commandLine.switchOff;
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

    if (! file.replaceWithData (state->getData(), state->getSize()))
    {
        fail ("cannot write " + file.getFullPathName());
        return false;
    }

    out << "Wrote " << state->getSize() << " bytes of state to " << file.getFullPathName() << "\n";
    return true;
}

int HostCommands::fail (const juce::String& message)
{
    err << "vozarev-host: error: " << message << "\n";
    return failure;
}
