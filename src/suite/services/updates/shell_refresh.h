// Keeping the interface shell script the program serves in step with the one the vendor publishes.
#pragma once

#include <string>

class TZevaroManager;

// When both the address and the digest are given and the served script's digest differs: downloads the
// published one and, when its digest matches, puts it in place under the manager's Lock. A failed or
// mismatching download changes nothing and leaves no temporary file behind.
void RefreshShellScript(TZevaroManager& manager, const std::string& url, const std::string& expected_sha256);
