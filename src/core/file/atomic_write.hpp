#pragma once
// Writing a whole file so that a failure never destroys what was there: the bytes go into a
// new file in the same folder, every write is checked, the file is flushed to the disk and
// only then renamed over the target. A failed write leaves the old file as it was.

#include <filesystem>
#include <string_view>

#include "core/file/file_identity.hpp"
#include "core/result.hpp"

namespace morvandel {

// Makes `bytes` the whole content of the file at `path` (created when missing). A symbolic
// link is followed, so the file it points to is replaced (or created, when the link names a
// file that does not exist yet) and the link stays; the new file is made in that file's own
// folder. Only a regular file is replaced: a folder fails with "is een map", a FIFO, a
// device or a socket with "geen gewoon bestand", and neither is touched. An existing
// file keeps its permissions, group and extended attributes; a new one gets the usual ones
// (0666 less the umask). A file that could not be opened for writing is not replaced. A save
// that is killed half-way leaves nothing behind, or at worst a hidden temporary file that
// the next save of the same file clears away once it is ten minutes old. The failure text is
// the system's error in Dutch (`system_error_text`), with the path. With `written`, a successful
// write stores there the identity of the file it put in place, as it stood when renamed over the
// target (nothing another program did afterwards).
Result<void> write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                   std::optional<FileIdentity>* written = nullptr);

}  // namespace morvandel
