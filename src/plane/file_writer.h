// The one routine through which every file the program writes goes: the PNG and SVG of the
// plot, from the command line and from the desktop program alike.
#pragma once

#include <string>
#include <string_view>

namespace paramcurve {

// Writes the bytes to the file that the name stands for, whole or not at all, and never
// destroys what the name points at:
// - a regular file, or a name not yet taken, is written to a temporary beside it and renamed
//   over it once complete; a replaced file keeps its permission bits, a new one gets 0666 less
//   the umask;
// - a symbolic link is followed: the file it points to is replaced (or created, for a dangling
//   link) and the link stays a link; the temporary lies beside that file, on its file system;
// - a character or block device, a named pipe or a socket is written straight through;
// - a folder is refused.
// Returns an empty text on success, otherwise one line naming the file as given and the reason.
// No temporary is left behind on any failure.
std::string writeFileWhole(const std::string& path, std::string_view bytes);

}  // namespace paramcurve
