// The forms every answer of the server takes: a static file, a JSON body, a text or download body, and the
// JSON error envelope {"ok":false,"error":...}.
#pragma once

#include <string>
#include <string_view>

#include "http/http_message.h"
#include "common/unexpected_error.h"

// The file at path with the given content type; a missing file gives 404 "Not found" and nothing else.
void SendFile(const std::string& path, const std::string& content_type, THttpResponse& response);
void SendJson(std::string body, int status, THttpResponse& response);
// As SendJson with another content type; a non-empty file_name makes it an attachment download.
void SendText(std::string body, const std::string& content_type, int status, THttpResponse& response,
              const std::string& file_name);

// {"ok":false,"error":message} with the message JSON-escaped.
std::string JsonErrorBody(const std::string& message);
void SendJsonError(const std::string& message, int status, THttpResponse& response);

// The file name without the characters that would end or break a quoted header value.
std::string CleanDownloadName(std::string_view file_name);

inline constexpr const char* kJsonContentType = "application/json; charset=utf-8";
inline constexpr const char* kNoRouteMessage = "Requested action is not available.";
