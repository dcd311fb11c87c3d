// The files a print job hands to the spooler: made in the updates folder under a name of their own, and
// removed by their owner once the spooler has taken them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The text with every line break (CR LF, LF or a lone CR) as CR LF, and one CR LF added at the end, the form
// receipt printers expect of a text job.
std::string SpoolText(std::string_view content);

// Writes the bytes unchanged to a new file "print_<milliseconds since boot>.txt" in the folder (made when
// missing). The name is claimed exclusively: a job started in the same millisecond takes the next free number
// instead of overwriting this one. Returns the file's full path; throws std::runtime_error when no file can
// be written.
std::filesystem::path WriteSpoolFile(const std::filesystem::path& folder, std::string_view bytes);
