// zevaro-fit: the club server and its interface host.
#include <string>
#include <vector>

#include "host/host_main.h"

int main(int argc, char** argv) { return RunZevaroFit(std::vector<std::string>(argv + 1, argv + argc)); }
