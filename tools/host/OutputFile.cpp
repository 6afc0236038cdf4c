/*
 * Writes a file so that the target changes only when the new content is complete. create follows
 * links, checks the target's type, refuses any of the given inputs, and opens a stream on a
 * TemporaryFile beside the target; callers then write to getStream and call commit, which flushes,
 * closes and moves the temporary file over the target. Dropping an OutputFile without committing
 * closes the stream before the TemporaryFile cleans up. replaceWithData does create, write and
 * commit in one step.
 */
#include "OutputFile.h"

#include "PathCheck.h"

#include <filesystem>
#include <system_error>

namespace
{
    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        std::error_code error;
        // equivalent fails when either path does not exist, so a target not yet created never
        // matches an input.
        return std::filesystem::equivalent (PathCheck::nativePath (a), PathCheck::nativePath (b), error) && ! error;
    }
}

std::unique_ptr<OutputFile> OutputFile::create (const juce::File& path, const juce::Array<juce::File>& inputs, juce::String& error)
{
    const auto refuse = [&] (const juce::String& cause)
    {
        error = "cannot write " + path.getFullPathName() + ": " + cause;
        return nullptr;
    };

    juce::String linkProblem;
    // All further checks are made on the end of the link chain, so the link itself is kept and its
    // target is replaced.
    const auto target = followLinks (path, linkProblem);

    if (linkProblem.isNotEmpty())
        return refuse (linkProblem);

    const auto status = PathCheck::statusOf (target);
    const auto pathProblem = PathCheck::problemWith (status, true);

    if (pathProblem.isNotEmpty())
        return refuse (pathProblem);

    for (const auto& input : inputs)
        if (isSameFile (target, input))
            return refuse ("it is the input file " + input.getFullPathName());

    if (! target.getParentDirectory().isDirectory())
        return refuse ("no such folder " + target.getParentDirectory().getFullPathName());

    // The stream on the temporary file opens in the constructor; temporary is declared before
    // stream, so it exists when the stream opens it.
    std::unique_ptr<OutputFile> output (new OutputFile (path, target));

    if (output->stream->failedToOpen())
        return refuse ("cannot create a file in " + target.getParentDirectory().getFullPathName()
                       + " (" + output->stream->getStatus().getErrorMessage() + ")");

    // The file that replaces another keeps who may read and write it.
    if (status.type() == std::filesystem::file_type::regular)
    {
        std::error_code permissionsError;
        // The old file's permissions are copied to the temporary file. A failure here is ignored,
        // and the file is still written with default permissions.
        std::filesystem::permissions (PathCheck::nativePath (output->temporary.getFile()), status.permissions(), permissionsError);
    }

    return output;
}

bool OutputFile::replaceWithData (const juce::File& path, const void* bytes, size_t numBytes, juce::String& error)
{
    auto output = create (path, {}, error);
    // A failed write skips commit, and the dropped output leaves the target untouched.
    return output != nullptr && output->getStream().write (bytes, numBytes) && output->commit (error);
}

OutputFile::OutputFile (const juce::File& givenPath, const juce::File& target)
    : path (givenPath),
      temporary (target),
      stream (std::make_unique<juce::FileOutputStream> (temporary.getFile()))
{
}

OutputFile::~OutputFile()
{
    // Closed before the temporary file is deleted, or Windows keeps it.
    stream.reset();
}

juce::String OutputFile::getWriteError() const
{
    // A write the system cut short sets no error of its own.
    const auto cause = stream->getStatus().getErrorMessage();
    // An empty cause means the stream recorded no error of its own.
    return "cannot write " + path.getFullPathName() + ": "
         + (cause.isNotEmpty() ? cause : "only part of the data was written (a full disk or a file size limit)");
}

bool OutputFile::commit (juce::String& error)
{
    // The flush comes before the status check, so a failure in buffered data is caught here, not
    // after the rename.
    stream->flush();

    if (stream->getStatus().failed())
    {
        error = getWriteError();
        return false;
    }

    // The stream is closed before the temporary file is moved over the target.
    stream.reset();

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot replace " + temporary.getTargetFile().getFullPathName() + " with the new file";
        return false;
    }

    return true;
}

juce::File OutputFile::followLinks (const juce::File& path, juce::String& error)
{
    // As many as the systems themselves follow before giving up.
    constexpr int maximumLinks = 40;
    auto file = path;

    // Forty links are followed; meeting a forty-first gives the error.
    for (int links = 0; file.isSymbolicLink(); ++links)
    {
        if (links == maximumLinks)
        {
            error = "too many levels of symbolic links";
            // On error the original path comes back, with the reason in error.
            return path;
        }

        file = file.getLinkedTarget();
    }

    return file;
}
