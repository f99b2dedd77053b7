// A small X11 tool for the window tests:
//   x11_probe close <window>              asks the window to close (WM_DELETE_WINDOW), as a
//                                         window manager's close button does
//   x11_probe screenshot <window> <png>   saves the window's pixels and prints how many
//                                         distinct colours they hold
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Performs one action on the window whose id is given on the command line and reports through the
// exit code: 0 for success, 1 for a failed request, 2 for wrong usage or no display. main opens
// the display, installs on_x_error and runs close_window or screenshot. The handler cannot return
// an error to the code that made the request, so it leaves the code in x_error_code, which
// screenshot reads after a sync.
int x_error_code = 0;
// Replaces Xlib's default handler, which would print the error and end the process. Xlib ignores
// the return value.
int on_x_error(Display*, XErrorEvent* e) {
    x_error_code = e->error_code;
    return 0;
}

int close_window(Display* dpy, Window w) {
    Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(del);
    ev.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(dpy, w, False, NoEventMask, &ev)) return 1;
    XSync(dpy, False);
    return 0;
}

int screenshot(Display* dpy, Window w, const char* file) {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, w, &attrs)) return 1;
    // Fails (BadMatch) while the window is not yet mapped.
    XImage* img = XGetImage(dpy, w, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    // Lets any outstanding error reach on_x_error before the check below.
    XSync(dpy, False);
    if (!img || x_error_code != 0) return 1;
    std::vector<unsigned char> rgb(static_cast<size_t>(attrs.width) * attrs.height * 3);
    std::set<unsigned long> colours;
    for (int y = 0; y < attrs.height; ++y)
        for (int x = 0; x < attrs.width; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            colours.insert(p);
            unsigned char* o = &rgb[(static_cast<size_t>(y) * attrs.width + x) * 3];
            // Each mask selects one channel and the shift by its trailing zero bits brings it down
            // to 0. With a red mask of 0xff0000 the shift is 16, so pixel 0x336699 gives red 0x33.
            o[0] = static_cast<unsigned char>((p & img->red_mask) >> __builtin_ctzl(img->red_mask));
            o[1] = static_cast<unsigned char>((p & img->green_mask) >> __builtin_ctzl(img->green_mask));
            o[2] = static_cast<unsigned char>((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
        }
    XDestroyImage(img);
    if (!stbi_write_png(file, attrs.width, attrs.height, 3, rgb.data(), attrs.width * 3)) return 1;
    std::printf("%zu\n", colours.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_probe close|screenshot <window> [file]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "x11_probe: no display\n");
        return 2;
    }
    XSetErrorHandler(on_x_error);
    // Base 0 accepts a window id in decimal as well as in hexadecimal with 0x.
    Window w = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    // Stays 2 for an unknown command, or for screenshot without exactly one file name.
    int rc = 2;
    if (std::strcmp(argv[1], "close") == 0) rc = close_window(dpy, w);
    if (std::strcmp(argv[1], "screenshot") == 0 && argc == 4) rc = screenshot(dpy, w, argv[3]);
    XCloseDisplay(dpy);
    return rc;
}
