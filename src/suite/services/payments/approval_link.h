// Opening a payment page (a PayPal approval link) in the desk's default browser.
#pragma once

#include <string>

// True when the browser was asked to open the link: only an http(s) address without control characters,
// quotes, "$" or backticks is handed on, as one argument that no command interpreter reads.
bool OpenPaymentPage(const std::string& link);
