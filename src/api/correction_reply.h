// The reply to a void or refund, also nested in the reply to a PT cancellation that refunded its booking.
#pragma once

#include <nlohmann/json.hpp>

#include "store/money_records.h"

class TGymFitDB;

// {"ok":true,"kind","payment_id","receipt_no","amount","original":{payment object}}
nlohmann::ordered_json CorrectionReply(TGymFitDB& db, const TCorrectionOutcome& outcome);
