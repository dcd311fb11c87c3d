/*
 * Lists and prunes backup files, and decides whether folders or paths match once links are
 * resolved. Listing and pruning share one ascending name order: pruning deletes from its front,
 * listing walks it from the back. Age is thus judged by name, not by modification time.
 */
#include "suite/backup/backup_folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "common/text.h"
#include "suite/services/local_time.h"

namespace {

bool IsFolder(const std::string& folder) {
  std::error_code failure;
  return !folder.empty() && std::filesystem::is_directory(folder, failure);
}

// The names of the folder's files that pass the test, in ascending order without regard to letter case.
template <typename Test>
std::vector<std::string> SortedFileNames(const std::string& folder, Test test) {
  std::vector<std::string> names;
  std::error_code failure;
  // An error while reading ends the walk without throwing, and the names gathered so far are still
  // returned.
  for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
    std::error_code kind_failure;
    // Links are followed, so a link to a regular file counts; an entry whose kind cannot be read
    // is skipped.
    if (!it->is_regular_file(kind_failure)) continue;
    std::string name = it->path().filename().string();
    if (test(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = AsciiLower(a);
    const std::string lb = AsciiLower(b);
    // Names that differ only in letter case are ordered by their exact bytes, which keeps the
    // order the same on each run.
    return la != lb ? la < lb : a < b;
  });
  return names;
}

bool HasBackupExtension(std::string_view name) { return AsciiLower(name).ends_with(kBackupExtension); }

// Links are resolved in the part of the path that exists and the rest is only normalised. An empty
// result means failure; callers must test for it, or two failures would compare equal.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code failure;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, failure), failure);
  return failure ? std::filesystem::path() : resolved;
}

}  // namespace

bool IsBackupFileOf(std::string_view file_name, std::string_view app_slug) {
  // Only the file name is lowered, so the slug must already be lower case. For the slug "club",
  // "Club_1.zvrbkp" matches and "clubs_1.zvrbkp" does not.
  const std::string lower = AsciiLower(file_name);
  return lower.size() > app_slug.size() + 1 && StartsWith(lower, std::string(app_slug) + "_") &&
         lower.ends_with(kBackupExtension);
}

void PruneBackups(const std::string& folder, const std::string& app_slug, int keep) {
  const std::string trimmed = Trim(folder);
  if (keep < 2 || !IsFolder(trimmed)) return;
  std::vector<std::string> names =
      SortedFileNames(trimmed, [&app_slug](const std::string& name) { return IsBackupFileOf(name, app_slug); });
  // With five names and keep 3, i takes 0 and 1, and the last three stay. Adding keep on the left
  // avoids a subtraction that would wrap round when there are fewer names than keep.
  for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < names.size(); ++i) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(trimmed) / names[i], ignored);
  }
}

void ListBackups(const std::string& folder, const std::string& label, const std::string& app_slug, TJson& list) {
  const std::string trimmed = Trim(folder);
  if (!IsFolder(trimmed)) return;
  const std::vector<std::string> names = SortedFileNames(trimmed, HasBackupExtension);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    const std::filesystem::path path = std::filesystem::path(trimmed) / *name;
    struct stat status {};
    // A file that vanishes after the names were read is still listed, with an empty time and size
    // 0.
    const bool known = ::stat(path.c_str(), &status) == 0;
    TJson entry = TJson::object();
    entry["fileName"] = *name;
    entry["fullPath"] = path.string();
    entry["location"] = label;
    entry["matchesApp"] = StartsWith(AsciiLower(*name), app_slug + "_");
    entry["modifiedAt"] = known ? LocalTimeText(status.st_mtime) : "";
    entry["sizeBytes"] = known ? static_cast<std::int64_t>(status.st_size) : 0;
    list.push_back(std::move(entry));
  }
}

bool SameFolder(const std::string& a, const std::string& b) {
  const std::filesystem::path ra = Resolved(a);
  return !ra.empty() && ra == Resolved(b);
}

bool IsDirectlyInFolder(const std::filesystem::path& path, const std::string& folder) {
  if (Trim(folder).empty() || path.empty()) return false;
  const std::filesystem::path home = Resolved(Trim(folder));
  // The parent is taken after resolving, so a link counts by where it leads, and a file in a
  // subfolder is turned down too.
  return !home.empty() && Resolved(path).parent_path() == home;
}
