// The admin page at /admin/: the tickets and error reports received, rendered on the server, behind the
// admin token.
#pragma once

#include "vendor_service/admin/admin_access.h"
#include "vendor_service/http/vendor_router.h"
#include "vendor_service/support/support_store.h"

// secure_cookie: the service is reached over https, so the session cookie may say so.
void AddAdminRoutes(TVendorRouter& router, TAdminAccess& access, TSupportStore& support, bool secure_cookie);
