// The customer list's POST route also deletes when its body says so, and deleting needs the delete
// permission whichever method asks for it. The route and the gate read the body's action through this one
// test, so what the gate lets through as a save is a save for the route too.
#pragma once

#include "suite/services/json_data_file.h"

// Whether a POST body to the customer list asks to delete a customer.
bool AsksToDeleteCustomer(const TJson& body);
