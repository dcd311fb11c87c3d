// The update manifest and the release downloads.
#pragma once

#include "vendor_service/http/vendor_router.h"
#include "vendor_service/releases/release_catalog.h"

void AddReleaseRoutes(TVendorRouter& router, TReleaseCatalog& catalog);
