#pragma once

#include <vector>

#include "tests/support/compressed_assets.h"

namespace quorvin::tests {

// The files of a small test page for the shell to serve: "/index.html", whose script offers
// `probe(path)` (fetches a path of the shell's scheme and describes the answer) and
// `settle(send, pendingMs)` (describes how the promise that `send` gives settles), and three more
// files, one of them binary and one in a directory.
std::vector<PageFile> probePageFiles();

}  // namespace quorvin::tests
