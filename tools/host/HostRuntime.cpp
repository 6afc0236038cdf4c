#include "HostRuntime.h"

namespace
{
    juce::JUCEApplicationBase* noApplication() { return nullptr; }
}

HostRuntime::HostRuntime()
    : standaloneDeclared (declareStandaloneApplication())
{
}

HostRuntime::~HostRuntime() = default;

// JUCE installs its X error handlers only when it believes it runs as an
// application; without them Xlib's default handler exits the process on the
// first harmless error (Xvfb without a window manager).
bool HostRuntime::declareStandaloneApplication()
{
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = &noApplication;

    return true;
}

void HostRuntime::pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
