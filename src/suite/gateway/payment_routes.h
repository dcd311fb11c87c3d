// The merchant payment routes: "/api/zevaro/customer-paystack/charge" and "/api/zevaro/customer-paypal/create"
// (POST with a JSON body) start a payment; "/api/zevaro/customer-paystack/verify?reference=" and
// "/api/zevaro/customer-paypal/verify?orderId=" (GET) report it.
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

void HandlePaystackCharge(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandlePaystackVerify(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
void HandlePayPalCreate(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandlePayPalVerify(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
