#include "suite/services/outbound_http.h"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/text.h"
#include "suite/services/suite_version.h"

namespace {

const std::string& UserAgentLine() {
  static const std::string line =
      std::string("User-Agent: ZevaroSuite/") + kSuiteVersion + " (" + kSuitePlatformName + ")";
  return line;
}

// curl_global_init must not run twice or beside a transfer: the first caller runs it and any other thread
// arriving meanwhile waits for it. It is never undone, since transfers may run until the process ends.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct TEasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using TEasyHandle = std::unique_ptr<CURL, TEasyCleanup>;

struct THeaderListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

class THeaderList {
 public:
  void Add(const std::string& line) {
    curl_slist* head = curl_slist_append(list_.get(), line.c_str());
    if (head == nullptr) throw std::bad_alloc();
    // Appending returns the list's first node, which is a new one only when the list was empty.
    if (!list_) list_.reset(head);
  }
  curl_slist* Get() const { return list_.get(); }

 private:
  std::unique_ptr<curl_slist, THeaderListCleanup> list_;
};

// Exceptions must not cross libcurl's C frames: a failed append ends the transfer as a write error instead.
std::size_t AppendToString(char* data, std::size_t size, std::size_t count, void* target) {
  try {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
  } catch (...) {
    return 0;
  }
}

// The destination is opened at the first byte of the body, so an answer that fails before any body (an
// HTTP error status) does not truncate a file that is already there.
struct TLazyFile {
  const std::filesystem::path& path;
  std::uint64_t byte_limit;
  std::ofstream stream;
  std::uint64_t written = 0;

  bool Open() {
    if (!stream.is_open()) stream.open(path, std::ios::binary | std::ios::trunc);
    return stream.is_open();
  }
};

std::size_t AppendToFile(char* data, std::size_t size, std::size_t count, void* target) {
  try {
    auto* file = static_cast<TLazyFile*>(target);
    // A server that leaves out the length (or lies about it) is stopped here rather than by the disk.
    if (size * count > file->byte_limit - file->written) return 0;
    if (!file->Open()) return 0;
    file->written += size * count;
    file->stream.write(data, static_cast<std::streamsize>(size * count));
    return file->stream ? size * count : 0;
  } catch (...) {
    return 0;
  }
}

// Settings every transfer shares: redirects over http and https only, certificate checks, no signals (the
// program is threaded, and libcurl would otherwise use SIGALRM for name look-up time limits).
void SetCommonOptions(CURL* handle, const std::string& url, std::chrono::milliseconds limit, char* error_text) {
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 20L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
}

std::string ErrorText(CURLcode code, const char* error_text) {
  std::string text = Trim(error_text);
  return text.empty() ? std::string(curl_easy_strerror(code)) : text;
}

// Methods whose request carries a length even when empty; sending "Content-Length: 0" keeps servers that
// insist on one from refusing a bodiless POST.
bool AlwaysSendsLength(std::string_view verb) { return verb == "POST" || verb == "PUT" || verb == "PATCH"; }

}  // namespace

TOutboundHttp::TOutboundHttp(TUrlMap url_map, TOutboundHttpLimits limits)
    : url_map_(std::move(url_map)), limits_(limits) {}

bool TOutboundHttp::Request(const std::string& method, const std::string& url, const std::string& body,
                            const std::string& content_type, const std::string& accept_type,
                            const std::vector<std::string>* extra_headers, std::string& response_body,
                            int& status) const {
  response_body.clear();
  status = 0;
  try {
    if (!CurlReady()) {
      response_body = "libcurl could not be initialised";
      return false;
    }
    TEasyHandle handle(curl_easy_init());
    if (!handle) {
      response_body = "libcurl could not be initialised";
      return false;
    }
    const std::string verb = AsciiUpper(method);
    const std::string target = url_map_.Apply(url);
    char error_text[CURL_ERROR_SIZE] = {};
    SetCommonOptions(handle.get(), target, limits_.request, error_text);

    THeaderList headers;
    if (!accept_type.empty()) headers.Add("Accept: " + accept_type);
    headers.Add(UserAgentLine());
    if (extra_headers != nullptr) {
      for (const std::string& line : *extra_headers) {
        if (!Trim(line).empty()) headers.Add(line);
      }
    }

    const bool sends_body = verb != "GET" && verb != "HEAD" && (!body.empty() || AlwaysSendsLength(verb));
    // libcurl would label a body without a given type as a form; no Content-Type line is sent instead.
    headers.Add(sends_body && !body.empty() && !content_type.empty() ? "Content-Type: " + content_type
                                                                     : std::string("Content-Type:"));
    if (verb == "GET") {
      curl_easy_setopt(handle.get(), CURLOPT_HTTPGET, 1L);
    } else if (verb == "HEAD") {
      curl_easy_setopt(handle.get(), CURLOPT_NOBODY, 1L);
    } else {
      if (sends_body) {
        // Not copied: body outlives the transfer.
        curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDS, body.data());
      }
      // A plain POST keeps the usual redirect rules (303 continues as GET); other verbs are sent as named.
      if (verb != "POST") curl_easy_setopt(handle.get(), CURLOPT_CUSTOMREQUEST, verb.c_str());
    }
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.Get());

    std::string received;
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, AppendToString);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &received);

    const CURLcode outcome = curl_easy_perform(handle.get());
    if (outcome != CURLE_OK) {
      response_body = ErrorText(outcome, error_text);
      return false;
    }
    long code = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &code);
    status = static_cast<int>(code);
    response_body = Trim(received);
    return !response_body.empty() || status >= 1;
  } catch (...) {
    return false;
  }
}

bool TOutboundHttp::Json(const std::string& method, const std::string& url, const std::string& body,
                         std::string& response_body) const {
  int status = 0;
  return Request(method, url, body, "application/json", "application/json", nullptr, response_body, status) &&
         !response_body.empty();
}

bool TOutboundHttp::Download(const std::string& url, const std::filesystem::path& destination) const {
  try {
    if (!CurlReady()) return false;
    TEasyHandle handle(curl_easy_init());
    if (!handle) return false;
    const std::string target = url_map_.Apply(url);
    char error_text[CURL_ERROR_SIZE] = {};
    SetCommonOptions(handle.get(), target, limits_.download, error_text);
    THeaderList headers;
    headers.Add(UserAgentLine());
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.Get());
    curl_easy_setopt(handle.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);

    curl_easy_setopt(handle.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.download_bytes));
    TLazyFile file{destination, limits_.download_bytes, {}};
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, AppendToFile);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &file);
    if (curl_easy_perform(handle.get()) != CURLE_OK) return false;
    // An empty body still makes an (empty) file, as a finished download should.
    if (!file.Open()) return false;
    file.stream.close();
    if (file.stream.fail()) return false;
    std::error_code ignored;
    return std::filesystem::exists(destination, ignored);
  } catch (...) {
    return false;
  }
}
