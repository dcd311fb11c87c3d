// The document the interface's suite pages start from: this installation's identity and vendor links, the
// update state, the masked integration settings, the business profile, recent notifications, the last
// hardware scan, the SMS log and the support tickets.
#pragma once

#include "suite/services/json_data_file.h"

class TZevaroManager;

// Built under the manager's Lock, so it is one consistent snapshot of the data files and update state.
TJson BuildInfoDocument(TZevaroManager& manager);
