// The desk's busiest request as load: POST /api/checkin by the exact member number of a seeded member,
// picked at random (each client its own fixed sequence, so runs compare).
#pragma once

#include "load_runner.h"

// For a club seeded with this many members; a request counts as answered on 200.
TSendOne CheckinByMemberNo(int members);
