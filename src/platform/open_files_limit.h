// How many files and sockets this process may hold open at once. The server raises it at start-up so that
// a burst of connections (a browser's preconnected sockets, many phones, or a flood) meets the server's own
// connection caps long before the kernel's per-process limit.
#pragma once

// Raises the soft limit on open files to the hard limit and returns the soft limit now in force (the old
// one when it could not be raised; 1024 when it cannot even be read).
long RaiseOpenFilesLimit();
