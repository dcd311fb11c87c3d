// The last step of every answer: text bodies of some size go out gzip-compressed to clients that accept
// it (the state document of a large club is megabytes of JSON), and every body is handed to the HTTP
// library as fixed content so that it adds no encoding of its own.
#pragma once

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

void EncodeReplyBody(const httplib::Request& request, httplib::Response& response);
