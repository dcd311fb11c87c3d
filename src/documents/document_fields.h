// Values that several documents derive from a record in the same way: the brand colour, the check-in
// code a receipt shows, and the receipt's date and time.
#pragma once

#include <string>

#include "store/records.h"

// The settings' brand colour, or the club green when none is set.
std::string BrandColour(const TGymSettings& settings);
// The paying member's code; else "QR-" + the member number (a day pass shows "QR-WALK-IN"); else the
// receipt number, so every receipt carries something the desk can scan.
std::string ReceiptCheckinCode(const TPaymentRecord& payment);
// "yyyy-mm-dd hh:nn" of the payment's timestamp.
std::string ReceiptDateTime(const TPaymentRecord& payment);
