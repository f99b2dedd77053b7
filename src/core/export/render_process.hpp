#pragma once
// The pictures of the exports (PNG, JPG and PDF) are made in a process of their own. librsvg,
// cairo, pango and fontconfig end the whole process when memory or a thread cannot be had
// (an abort, a trap or a crash); in a process of their own that ends that process only, and
// the export fails with "onvoldoende geheugen" while the program goes on as it was.
//
// The process is the running program itself, started again (/proc/self/exe, through
// posix_spawn, so nothing runs between fork and exec) with `kRenderProcessArgument` as its
// only argument: every program that links this file serves that request before its `main`
// runs (a constructor reads the arguments), renders each SVG it reads from its standard input
// (a socket) and writes the file's bytes back over the same socket. It draws with the embedded
// fonts only, as the exports always do, and never opens a window.

#include <string>
#include <string_view>

#include "core/export/export_format.hpp"
#include "core/result.hpp"

namespace morvandel {

inline constexpr const char* kRenderProcessArgument = "--morvandel-render-picture";

// A render process, started on the first picture and serving one picture after another (the
// export of every view uses one), until it is destroyed. One that ended is started again for
// the next picture.
class RenderProcess {
public:
    RenderProcess() = default;
    ~RenderProcess();
    RenderProcess(const RenderProcess&) = delete;
    RenderProcess& operator=(const RenderProcess&) = delete;

    // The PNG, JPG or PDF of the SVG; its failures as those of svg_to_png, svg_to_jpeg and
    // convert_svg_to_pdf, and "onvoldoende geheugen" when the process ran out of memory, was
    // killed or could not be started for want of memory. Never throws.
    Result<std::string> render(std::string_view svg, ExportFormat format);

private:
    // Closes the socket and waits for the process; whether it ended well.
    bool end();

    int pid_ = -1;
    int socket_ = -1;
};

}  // namespace morvandel
