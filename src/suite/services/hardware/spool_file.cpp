/*
 * Prepares text for a receipt printer and puts a job's bytes into a file of its own. The two steps
 * are separate because raw jobs must reach the file unconverted: only text goes through SpoolText
 * before WriteSpoolFile.
 */
#include "suite/services/hardware/spool_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "suite/services/local_time.h"

namespace {

// Names tried after the first one is taken, before giving up.
constexpr int kNameAttempts = 1000;

}  // namespace

std::string SpoolText(std::string_view content) {
  std::string text;
  text.reserve(content.size() + content.size() / 16 + 2);
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c == '\r') {
      // Skips the LF of a CR LF pair so that it counts as one break: "a\r\nb\rc" becomes
      // "a\r\nb\r\nc\r\n", the last pair being the one added at the end.
      if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
      text += "\r\n";
    } else if (c == '\n') {
      text += "\r\n";
    } else {
      text += c;
    }
  }
  text += "\r\n";
  return text;
}

std::filesystem::path WriteSpoolFile(const std::filesystem::path& folder, std::string_view bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // Errors of these two calls are passed over; a folder that cannot be used shows up when the file
  // is created, which throws.
  const std::filesystem::path absolute_folder = std::filesystem::absolute(folder, ignored);
  const long long first = MillisecondsSinceStart();
  for (long long stamp = first; stamp < first + kNameAttempts; ++stamp) {
    const std::filesystem::path path = absolute_folder / ("print_" + std::to_string(stamp) + ".txt");
    // "x": fails when the file exists, so two jobs never share (and delete) one file.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
      // Only a taken name moves on to the next number, say from 5000 to 5001; another error would
      // most likely repeat for each name, so it ends the search.
      if (errno == EEXIST) continue;
      throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only here, so a full disk can show up at the close even
    // when fwrite reported success.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
      std::filesystem::remove(path, ignored);
      throw std::runtime_error("cannot write " + path.string());
    }
    return path;
  }
  throw std::runtime_error("no free spool file name in " + absolute_folder.string());
}
