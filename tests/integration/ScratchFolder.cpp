/*
 * Makes a new, uniquely named folder in the temp directory and deletes it, with its contents, on
 * destruction.
 */
#include "ScratchFolder.h"

ScratchFolder::ScratchFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vozarev-test", {}, false))
{
    folder.createDirectory();
}

ScratchFolder::~ScratchFolder()
{
    folder.deleteRecursively();
}
