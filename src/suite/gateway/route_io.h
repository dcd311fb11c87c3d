// Reading suite requests (query parameters, JSON bodies, typed fields) and writing their JSON replies.
#pragma once

#include <string>
#include <string_view>

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

// The value of the first "name=value" pair of the raw query whose name matches without regard to case, as it
// stands (not percent-decoded); empty when there is none.
std::string QueryValue(std::string_view raw_query, std::string_view name);
// The same value percent-decoded ("+" as a blank), so an id or search with blanks or "&" arrives as typed, and
// an encoded "/" or ".." in a file name is seen, and refused, as such.
std::string DecodedQueryValue(const TSuiteRequest& request, std::string_view name);
// True when the request came from this PC's own loopback address; an unknown peer counts as another
// computer on the club's network.
bool FromThisPc(const TSuiteRequest& request);
// The trimmed body parsed as a JSON object; an empty object when it is empty, not JSON, not an object, or
// nested deeper than kMaxJsonDepth (a value that deep would overflow the stack of whatever copies it).
// not_an_object, when given, tells whether a body that was not empty was taken as empty that way.
TJson ParseBodyObject(std::string_view body, bool* not_an_object = nullptr);

// Typed fields: a value of another JSON type counts as missing, so a client cannot turn "false" into true.
bool JsonFlag(const TJson& object, std::string_view key, bool fallback);
std::string JsonText(const TJson& object, std::string_view key, const std::string& fallback = "");
long long JsonInteger(const TJson& object, std::string_view key, long long fallback);

void SetJsonReply(TSuiteReply& reply, int status, const TJson& body);
// {"ok":false,"error":message}
TJson ErrorEnvelope(std::string_view message);
// {"ok":false,flag_key:true,"error":message}, the form of the staff access refusals.
TJson FlaggedErrorEnvelope(std::string_view flag_key, std::string_view message);
