#include "api/http_replies.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "api/json_text.h"
#include "common/text.h"

namespace {

void SetNoCacheClose(THttpResponse& response) {
  response.set_header("Connection", "close");
  response.set_header("Cache-Control", "no-cache");
}

}  // namespace

void SendFile(const std::string& path, const std::string& content_type, THttpResponse& response) {
  std::error_code error;
  const bool exists = std::filesystem::is_regular_file(path, error);
  std::ifstream file;
  if (exists && !error) file.open(path, std::ios::binary);
  if (!exists || error || !file.is_open()) {
    response.status = 404;
    response.body = "Not found";
    return;
  }
  // The interface's page and font are small; they are read whole on the worker, never on the server's
  // network threads.
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw std::runtime_error("Could not read " + path + ".");
  response.status = 200;
  response.set_header("Connection", "close");
  // Fonts never change between releases of the interface; the page itself may, so it is always refetched.
  response.set_header("Cache-Control", StartsWith(content_type, "font/") ? "public, max-age=86400" : "no-cache");
  response.headers.erase("Content-Type");
  response.set_header("Content-Type", content_type);
  response.body = std::move(bytes);
  // Sent as the file holds it, never re-encoded on the way out.
  response.body_is_final = true;
}

void SendJson(std::string body, int status, THttpResponse& response) {
  SendText(std::move(body), kJsonContentType, status, response, "");
}

void SendText(std::string body, const std::string& content_type, int status, THttpResponse& response,
              const std::string& file_name) {
  response.status = status;
  SetNoCacheClose(response);
  if (!file_name.empty()) {
    response.set_header("Content-Disposition", "attachment; filename=\"" + CleanDownloadName(file_name) + "\"");
  }
  // Moved rather than copied: the state document of a large club is megabytes.
  response.body = std::move(body);
  response.headers.erase("Content-Type");
  response.set_header("Content-Type", content_type);
}

std::string JsonErrorBody(const std::string& message) {
  return DumpJson(nlohmann::ordered_json{{"ok", false}, {"error", message}});
}

void SendJsonError(const std::string& message, int status, THttpResponse& response) {
  SendJson(JsonErrorBody(message), status, response);
}

std::string CleanDownloadName(std::string_view file_name) {
  std::string clean;
  clean.reserve(file_name.size());
  for (const char c : file_name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || byte < 0x20 || byte == 0x7F) continue;
    clean += c;
  }
  return clean;
}
