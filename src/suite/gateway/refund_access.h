// What cancelling a PT session asks of staff permissions: the cancellation itself changes a booking and
// needs canEdit; giving the client's money back as well is a correction and also needs canCorrect.
#pragma once

#include <string_view>

// Whether the body of a POST "/api/pt-session-cancel" may ask for a refund as the club route reads its
// "refund" field: a flag as it is, a number unless zero, a text "true", "1" or "yes" (trimmed, any case).
// A list or an object, which the route refuses outright, counts as asking, so the gate never lets through
// less than the route could do.
bool AsksForRefund(std::string_view body);
