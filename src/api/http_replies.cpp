#include "api/http_replies.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "api/json_text.h"
#include "common/text.h"

namespace {

void SetNoCacheClose(httplib::Response& response) {
  response.set_header("Connection", "close");
  response.set_header("Cache-Control", "no-cache");
}

}  // namespace

void SendFile(const std::string& path, const std::string& content_type, httplib::Response& response) {
  std::error_code error;
  const bool exists = std::filesystem::is_regular_file(path, error);
  const auto size = exists ? std::filesystem::file_size(path, error) : 0;
  auto file = std::make_shared<std::ifstream>();
  if (exists && !error) file->open(path, std::ios::binary);
  if (!exists || error || !file->is_open()) {
    response.status = 404;
    response.body = "Not found";
    return;
  }
  response.status = 200;
  response.set_header("Connection", "close");
  // Fonts never change between releases of the interface; the page itself may, so it is always refetched.
  response.set_header("Cache-Control", StartsWith(content_type, "font/") ? "public, max-age=86400" : "no-cache");
  // Streamed from the open file rather than read whole, and never re-encoded on the way out.
  response.set_content_provider(
      static_cast<size_t>(size), content_type,
      [file](size_t offset, size_t length, httplib::DataSink& sink) {
        char buffer[64 * 1024];
        file->seekg(static_cast<std::streamoff>(offset));
        const auto chunk = std::min(length, sizeof buffer);
        file->read(buffer, static_cast<std::streamsize>(chunk));
        const auto got = static_cast<size_t>(file->gcount());
        return got > 0 && sink.write(buffer, got);
      });
}

void SendJson(std::string body, int status, httplib::Response& response) {
  SendText(std::move(body), kJsonContentType, status, response, "");
}

void SendText(std::string body, const std::string& content_type, int status, httplib::Response& response,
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

void SendJsonError(const std::string& message, int status, httplib::Response& response) {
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
