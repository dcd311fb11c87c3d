// The JSON objects of club records in replies: settings, member, check-in and PT session. The interface
// reads them by these keys in this order; values are written as stored, without rounding.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "store/records.h"

nlohmann::ordered_json SettingsJson(const TGymSettings& settings);
nlohmann::ordered_json MemberJson(const TMemberRecord& member);
// The same object as MemberJson, appended as text (for the state document's long member list).
void AppendMemberJson(std::string& out, const TMemberRecord& member);
nlohmann::ordered_json CheckinJson(const TCheckinRecord& checkin);
nlohmann::ordered_json PTSessionJson(const TPTSessionRecord& session);
// A payment as the state document lists it; member_phone is the paying member's phone, or empty.
nlohmann::ordered_json PaymentJson(const TPaymentRecord& payment, const std::string& member_phone);
