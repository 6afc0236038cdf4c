/*
 * The Linux side of the host screen is one Xlib display connection, opened at construction and
 * closed at destruction. Parent windows are created, mapped and synced on that connection.
 * EmbeddedWindowSize measures the parent's first child found through XQueryTree, and drawnShare
 * captures the parent's top-left pixels with XGetImage and hands them to shareDrawn.
 */
#include "HostScreen.h"

#include <pluginterfaces/gui/iplugview.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace
{
constexpr unsigned int parentWidth = 7200;
constexpr unsigned int parentHeight = 12000;

// As hosts do: an error a plug-in's request causes is not the end of the host.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

Display* displayOf (void* native) noexcept
{
    return static_cast<Display*> (native);
}
} // namespace

HostScreen::HostScreen()
{
    // Xlib's error handler is process-wide, so it also covers errors on any connection a plug-in
    // opens.
    XSetErrorHandler (ignoreError);
    // On failure native stays null, which isOpen reports.
    native = XOpenDisplay (nullptr);
}

HostScreen::~HostScreen()
{
    if (native != nullptr)
        XCloseDisplay (displayOf (native));
}

const char* HostScreen::platformType() noexcept
{
    return Steinberg::kPlatformTypeX11EmbedWindowID;
}

HostScreen::WindowHandle HostScreen::makeParentWindow()
{
    auto* display = displayOf (native);
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, parentWidth, parentHeight,
                                             0, 0, parentPixel);
    XMapWindow (display, window);
    // The sync ensures the window exists on the server before its handle is given to a plug-in.
    XSync (display, False);
    return static_cast<WindowHandle> (window);
}

void HostScreen::closeWindow (WindowHandle window)
{
    XDestroyWindow (displayOf (native), static_cast<Window> (window));
    XSync (displayOf (native), False);
}

std::optional<HostScreen::Size> HostScreen::embeddedWindowSize (WindowHandle parent) const
{
    auto* display = displayOf (native);
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, static_cast<Window> (parent), &root, &parentOfParent, &children, &count) == 0)
        return std::nullopt;

    std::optional<Size> size;
    XWindowAttributes attributes;

    // Only the first child in the list is measured.
    if (count > 0 && XGetWindowAttributes (display, children[0], &attributes) != 0)
        size = Size { attributes.width, attributes.height };

    if (children != nullptr)
        XFree (children);

    return size;
}

double HostScreen::drawnShare (WindowHandle parent, Size area) const
{
    auto* display = displayOf (native);
    const auto screen = DefaultScreen (display);
    // The area is clamped to the screen; e.g. 2000 x 1500 asked on a 1920 x 1080 screen samples
    // 1920 x 1080.
    const auto width = std::min (area.width, DisplayWidth (display, screen));
    const auto height = std::min (area.height, DisplayHeight (display, screen));

    if (width <= 0 || height <= 0)
        return 0.0;

    // Drawing requests sent earlier are completed before the pixels are read.
    XSync (display, False);
    auto* image = XGetImage (display, static_cast<Window> (parent), 0, 0, static_cast<unsigned int> (width),
                             static_cast<unsigned int> (height), AllPlanes, ZPixmap);

    if (image == nullptr)
        return 0.0;

    const auto share = shareDrawn (width, height, [image] (int x, int y) { return XGetPixel (image, x, y); });
    XDestroyImage (image);
    return share;
}
