// The phone page at /room/: index.html there, its other files by name.
#pragma once

#include "vendor_service/http/vendor_router.h"

void AddRoomPageRoutes(TVendorRouter& router);
