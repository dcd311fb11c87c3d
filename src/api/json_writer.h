// JSON text written straight into a string, byte for byte as DumpJson writes the same values. For the few
// lists that grow with the club, where building a JSON tree per row first costs more than the query.
#pragma once

#include <string>
#include <string_view>

void AppendJsonString(std::string& out, std::string_view value);
void AppendJsonInt(std::string& out, long long value);
