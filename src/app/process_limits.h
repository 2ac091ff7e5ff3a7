// Limits of the process that the host sets for itself at start.
#pragma once

namespace pdv::app {

// Raises the soft limit of open files to the hard limit: a print job keeps one page file open per
// ticket until it is sent, and the usual soft limit of 1,024 would fail a large order. A failure
// leaves the limit as it was (and is only logged).
void raise_open_file_limit();

}  // namespace pdv::app
