// The customer list kept for quick recall at the counter: name, phone, e-mail, tax PIN, address, NFC tag
// and notes, most recently saved first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr const char* kCustomerSaved = "Customer saved for instant recall!";
inline constexpr const char* kCustomerNameMissing = "Enter customer name.";

// The stored list; an empty array when there is none or the file is damaged.
TJson LoadCustomers(TZevaroManager& manager);

// The customer the body describes, with the given id and save time: every member trimmed text (a value
// that is not a JSON string counts as ""), the tax PIN and NFC tag upper-cased.
TJson BuildCustomer(const TJson& body, const std::string& id, const std::string& updated_at);

// The new customer first, then the stored customers in order except the one with its id and one with the
// same name (ignoring letter case) and the same phone. Elements that are not objects are dropped.
TJson ListWithCustomer(const TJson& stored, const TJson& customer);

struct TCustomerSave {
  TJson customer;
  TJson customers;
};
// Saves the body's customer (an id "CUST-" and the time to the millisecond when it has none); nothing when
// the body has no name, and then the file is unchanged.
std::optional<TCustomerSave> SaveCustomer(TZevaroManager& manager, const TJson& body);

// Removes the customers whose id is exactly this one (only those without an id when it is empty) and
// elements that are not objects; returns the saved list.
TJson RemoveCustomer(TZevaroManager& manager, const std::string& id);

// The customers whose name, phone, e-mail, tax PIN or NFC tag holds the fragment, ignoring letter case; the
// whole list when the trimmed fragment is empty.
TJson FindCustomers(const TJson& customers, std::string_view fragment);
