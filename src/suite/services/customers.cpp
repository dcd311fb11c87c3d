/*
 * Keeps the customer list as one JSON array that is read, changed in memory and written back
 * whole. A save builds a clean record from the request, puts it at the front and drops the stored
 * entries it replaces; a removal filters the list. Both hold the manager's lock from the read to
 * the write, so that two changes cannot overwrite each other. Building, merging and searching work
 * only on the values passed in and need no lock.
 */
#include "suite/services/customers.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "common/text.h"
#include "suite/services/local_time.h"
#include "suite/services/zevaro_manager.h"

namespace {

// Any missing or non-string member reads as "", so records of an unexpected shape pass through the
// code below without an exception.
std::string TextMember(const TJson& object, const char* name) {
  if (!object.is_object()) return "";
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

bool HasId(const TJson& customers, const std::string& id) {
  for (const auto& customer : customers) {
    if (customer.is_object() && TextMember(customer, "id") == id) return true;
  }
  return false;
}

// Two saves in one millisecond would get the same id, and the second would then replace the first; the
// Lock is held, so waiting for the clock to move on makes each new id unique.
std::string NewCustomerId(const TJson& stored) {
  for (;;) {
    std::string id = std::string("CUST-") + LocalMillisecondStampNow();
    if (!HasId(stored, id)) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Customers hold people's contact details and tax PINs.
void SaveCustomers(TZevaroManager& manager, const TJson& customers) {
  SaveJsonFile(manager.CustomersPath(), customers, TDataFileAccess::OwnerOnly);
}

}  // namespace

TJson LoadCustomers(TZevaroManager& manager) {
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  return LoadJsonArrayFile(manager.CustomersPath());
}

// Only the members named here are kept; anything else in the body is dropped.
TJson BuildCustomer(const TJson& body, const std::string& id, const std::string& updated_at) {
  TJson customer = TJson::object();
  customer["id"] = id;
  customer["name"] = Trim(TextMember(body, "name"));
  customer["phone"] = Trim(TextMember(body, "phone"));
  customer["email"] = Trim(TextMember(body, "email"));
  customer["kraPin"] = AsciiUpper(Trim(TextMember(body, "kraPin")));
  customer["address"] = Trim(TextMember(body, "address"));
  customer["nfcTag"] = AsciiUpper(Trim(TextMember(body, "nfcTag")));
  customer["notes"] = Trim(TextMember(body, "notes"));
  customer["updatedAt"] = updated_at;
  return customer;
}

// Saving id 2, "Ann", phone 555 over the stored 1 "Ann" 555, 2 "ANN" 555 and 3 "Ann" 777 leaves
// the new record and then 3. Entry 1 goes for its name and phone, entry 2 for its id.
TJson ListWithCustomer(const TJson& stored, const TJson& customer) {
  const std::string id = TextMember(customer, "id");
  const std::string name = TextMember(customer, "name");
  const std::string phone = TextMember(customer, "phone");
  TJson list = TJson::array();
  list.push_back(customer);
  for (const auto& element : stored) {
    if (!element.is_object()) continue;
    if (TextMember(element, "id") == id) continue;
    // The phone must match exactly, but two empty phones match as well, so customers saved without
    // one are told apart by name alone.
    if (SameTextIgnoringCase(TextMember(element, "name"), name) && TextMember(element, "phone") == phone) continue;
    list.push_back(element);
  }
  return list;
}

std::optional<TCustomerSave> SaveCustomer(TZevaroManager& manager, const TJson& body) {
  // Tested before the lock and the read, so a nameless request touches nothing.
  if (Trim(TextMember(body, "name")).empty()) return std::nullopt;
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  // LoadCustomers takes the same lock again, which works because the mutex is recursive.
  const TJson stored = LoadCustomers(manager);
  // An id given in the body is used even if no stored customer has it; the record is then simply
  // added under that id.
  std::string id = Trim(TextMember(body, "id"));
  if (id.empty()) id = NewCustomerId(stored);
  TCustomerSave saved;
  saved.customer = BuildCustomer(body, id, LocalTimestampNow());
  saved.customers = ListWithCustomer(stored, saved.customer);
  SaveCustomers(manager, saved.customers);
  return saved;
}

TJson RemoveCustomer(TZevaroManager& manager, const std::string& id) {
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  TJson kept = TJson::array();
  for (const auto& element : LoadCustomers(manager)) {
    if (element.is_object() && TextMember(element, "id") != id) kept.push_back(element);
  }
  // The list is written back even when no customer had the id.
  SaveCustomers(manager, kept);
  return kept;
}

TJson FindCustomers(const TJson& customers, std::string_view fragment) {
  const std::string wanted = AsciiLower(Trim(fragment));
  // This returns the list untouched, including elements that are not objects, which a real search
  // skips.
  if (wanted.empty()) return customers;
  TJson found = TJson::array();
  for (const auto& customer : customers) {
    if (!customer.is_object()) continue;
    for (const char* member : {"name", "phone", "email", "kraPin", "nfcTag"}) {
      // Both sides are lower-cased because the tax PIN and NFC tag are stored in upper case: "a1"
      // finds the tag "04A1".
      if (AsciiLower(TextMember(customer, member)).find(wanted) != std::string::npos) {
        found.push_back(customer);
        // One match is enough; going on would list a customer twice when both name and e-mail hold
        // the fragment.
        break;
      }
    }
  }
  return found;
}
