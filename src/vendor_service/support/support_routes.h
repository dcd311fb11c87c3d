// Where club programs send support tickets and error reports.
#pragma once

#include "vendor_service/http/vendor_router.h"
#include "vendor_service/support/support_store.h"

void AddSupportRoutes(TVendorRouter& router, TSupportStore& support);
