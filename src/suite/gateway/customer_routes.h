// "/api/zevaro/customers": the customer list kept for quick recall at the counter.
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

// GET: the whole list or, with "?q=", the customers that match the fragment.
void HandleCustomerList(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
// POST: a save, or a removal when the body's "action" is "delete" in any letter case.
void HandleCustomerPost(TZevaroManager& manager, const TSuiteRequest& request, const TJson& body,
                        TSuiteReply& reply);
// DELETE: removes the customer named by "?id=", else by the body's "id".
void HandleCustomerDelete(TZevaroManager& manager, const TSuiteRequest& request, const TJson& body,
                          TSuiteReply& reply);
