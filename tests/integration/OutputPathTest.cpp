#include "CraftedWav.h"
#include "HostProgram.h"
#include "IntegrationSetup.h"
#include "ScratchFolder.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace
{
    fs::path pathOf (const juce::File& file) { return fs::u8path (file.getFullPathName().toStdString()); }

    // What is at a path, links and all, to see that a refused command left it alone.
    juce::String describe (const juce::File& file)
    {
        std::error_code error;
        const auto path = pathOf (file);
        const auto status = fs::symlink_status (path, error);

        const auto type = status.type();

        if (type == fs::file_type::not_found)
            return "nothing";

        if (type == fs::file_type::symlink)
            return "link to " + juce::String (fs::read_symlink (path, error).u8string());

        if (type == fs::file_type::directory)
            return "directory of " + juce::String (file.getNumberOfChildFiles (juce::File::findFilesAndDirectories));

        if (type == fs::file_type::regular)
            return "file of " + juce::String (file.getSize()) + " bytes, hash " + juce::String (file.loadFileAsString().hashCode64());

        return "something else";
    }

    struct Case
    {
        const char* name;
        // Makes what is at the output path, and gives the path.
        std::function<juce::File (const ScratchFolder&)> prepare;
        // The cause of a refusal; empty when the file is written.
        const char* refusal;
        // Where the written file ends up (the same as the path unless a link is followed).
        const char* writtenTo = "";
        // The render's file cannot grow past 32 KB, so the render fails part way.
        bool writeFails = false;
    };

    juce::File existing (const ScratchFolder& scratch, const char* name)
    {
        const auto file = scratch.getFile (name);
        file.replaceWithText ("what was there before");
        return file;
    }

   #if ! JUCE_WINDOWS
    juce::File link (const ScratchFolder& scratch, const char* name, const char* target)
    {
        std::error_code error;
        fs::create_symlink (fs::u8path (target), pathOf (scratch.getFile (name)), error);
        return scratch.getFile (name);
    }
   #endif

    const Case cases[] = {
        { "a new file", [] (const ScratchFolder& s) { return s.getFile ("out.wav"); }, "" },
        { "an existing file", [] (const ScratchFolder& s) { return existing (s, "out.wav"); }, "" },
        { "the input file", [] (const ScratchFolder& s) { return s.getFile ("in.wav"); }, "it is the input file" },
        { "an empty directory", [] (const ScratchFolder& s) { s.getFile ("out.wav").createDirectory(); return s.getFile ("out.wav"); }, "it is a directory" },
       #if ! JUCE_WINDOWS
        // Windows makes symbolic links only with a privilege, and Wine not at
        // all; it has no device nodes or named pipes in folders, and no limit
        // on a file's size to make a write fail.
        { "a link to another file", [] (const ScratchFolder& s) { existing (s, "kept.wav"); return link (s, "out.wav", "kept.wav"); }, "", "kept.wav" },
        { "a link to nothing yet", [] (const ScratchFolder& s) { return link (s, "out.wav", "new.wav"); }, "", "new.wav" },
        { "a link to the input", [] (const ScratchFolder& s) { return link (s, "out.wav", "in.wav"); }, "it is the input file" },
        { "a hard link to the input", [] (const ScratchFolder& s)
          {
              std::error_code error;
              fs::create_hard_link (pathOf (s.getFile ("in.wav")), pathOf (s.getFile ("out.wav")), error);
              return s.getFile ("out.wav");
          }, "it is the input file" },
        { "a link to a directory", [] (const ScratchFolder& s) { s.getFile ("folder").createDirectory(); return link (s, "out.wav", "folder"); }, "it is a directory" },
        { "a link to itself", [] (const ScratchFolder& s) { return link (s, "out.wav", "out.wav"); }, "too many levels of symbolic links" },
        // Stands for any device node: not a regular file, and not to be replaced.
        { "a named pipe", [] (const ScratchFolder& s) { mkfifo (s.pathOf ("out.wav").toRawUTF8(), 0600); return s.getFile ("out.wav"); }, "it is not a regular file" },
        { "a render failing over an existing file", [] (const ScratchFolder& s) { return existing (s, "out.wav"); }, "cannot write", "", true },
       #endif
    };

    void render (const Case& c)
    {
        const auto input = CraftedWav::file ({ CraftedWav::formatChunk(), CraftedWav::chunk ("data", CraftedWav::frames ({ 0, 0x40, 0, 0xc0 }, 8)) });
        ScratchFolder scratch;
        ASSERT_TRUE (scratch.getFile ("in.wav").replaceWithData (input.getData(), input.getSize()));
        const auto output = c.prepare (scratch);

        const auto writtenTo = juce::String (c.writtenTo).isEmpty() ? output : scratch.getFile (c.writtenTo);
        const auto writtenToExisted = writtenTo.exists();
        const auto before = describe (output);
        const auto inputBefore = describe (scratch.getFile ("in.wav"));
        const auto entriesBefore = scratch.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories);

        const auto run = c.writeFails
            ? HostProgram::run ({ "render", IntegrationSetup::bundlePath(), output.getFullPathName() }, "trap '' XFSZ; ulimit -f 32;")
            : HostProgram::run ({ "render", IntegrationSetup::bundlePath(), scratch.pathOf ("in.wav"), output.getFullPathName(), "--tail", "0" });

        EXPECT_EQ (describe (scratch.getFile ("in.wav")), inputBefore);

        if (juce::String (c.refusal).isNotEmpty())
        {
            EXPECT_EQ (run.exitCode, 1) << run.output;
            EXPECT_TRUE (run.output.contains (c.writeFails ? juce::String (c.refusal)
                                                            : "cannot write " + output.getFullPathName() + ": " + c.refusal)) << run.output;
            EXPECT_EQ (describe (output), before);
            EXPECT_EQ (scratch.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), entriesBefore);
            return;
        }

        ASSERT_EQ (run.exitCode, 0) << run.output;

        if (writtenTo != output)
        {
            EXPECT_EQ (describe (output), before); // still the same link
        }

        juce::String error;
        const auto written = WavFile::read (writtenTo, error);
        ASSERT_TRUE (written.has_value()) << error;
        EXPECT_EQ (written->samples.getNumSamples(), 8);
        EXPECT_EQ (scratch.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories),
                   entriesBefore + (writtenToExisted ? 0 : 1));
    }
}

// Nothing at the output path is touched until the new file is whole: a link is
// written through, a refused path is left as it was, and no temporary file
// stays behind either way.
TEST (OutputPaths, WrittenWholeThroughLinksOrLeftAsTheyWere)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        render (c);
    }
}

// The state writer takes the same care, and a state file is not overwritten by a render.
TEST (OutputPaths, SavedStateWrittenThroughALink)
{
    ScratchFolder scratch;
    std::error_code error;
    fs::create_symlink ("kept.state", pathOf (scratch.getFile ("link.state")), error);

    if (error)
        GTEST_SKIP() << "cannot make links here: " << error.message();

    const auto run = HostProgram::run ({ "save-state", IntegrationSetup::bundlePath(), scratch.pathOf ("link.state") });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (scratch.getFile ("link.state").isSymbolicLink());
    EXPECT_EQ (scratch.getFile ("kept.state").getSize(), 84);

    const auto refused = HostProgram::run ({ "save-state", IntegrationSetup::bundlePath(), scratch.getFolder().getFullPathName() });
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_TRUE (refused.output.contains ("cannot write " + scratch.getFolder().getFullPathName() + ": it is a directory")) << refused.output;

    // A render's state file is one of its inputs.
    const auto overState = HostProgram::run ({ "render", IntegrationSetup::bundlePath(), scratch.pathOf ("kept.state"), "--state", scratch.pathOf ("link.state") });
    EXPECT_EQ (overState.exitCode, 1);
    EXPECT_TRUE (overState.output.contains ("cannot write " + scratch.pathOf ("kept.state") + ": it is the input file " + scratch.pathOf ("link.state"))) << overState.output;
    EXPECT_EQ (scratch.getFile ("kept.state").getSize(), 84);
}
