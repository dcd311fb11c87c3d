// The vault's routes: upload, status, download and delete, each for the caller's identity and proof only.
#pragma once

#include "vendor_service/http/vendor_router.h"
#include "vendor_service/vault/vault_store.h"

void AddVaultRoutes(TVendorRouter& router, TVaultStore& vault);
