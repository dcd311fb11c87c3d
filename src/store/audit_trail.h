// The audit trail: who changed what in the club's records, one row per change, and the member of staff the
// store writes for. The actions are fixed words so the trail can be searched and read at a glance.
#pragma once

#include <string>
#include <vector>

// The actor while staff access is off, or when no one is signed in.
inline constexpr const char* kFrontDeskStaff = "Front desk";

namespace NAuditAction {
inline constexpr const char* kRegistration = "Registration";
inline constexpr const char* kMemberEdit = "Member edit";
inline constexpr const char* kPhotoChange = "Photo change";
inline constexpr const char* kFreeze = "Freeze";
inline constexpr const char* kUnfreeze = "Unfreeze";
inline constexpr const char* kRenewal = "Renewal";
inline constexpr const char* kPlanSave = "Plan save";
inline constexpr const char* kTrainerSave = "Trainer save";
inline constexpr const char* kSettingsSave = "Settings save";
inline constexpr const char* kPresetApply = "Preset apply";
}  // namespace NAuditAction

// How the trail names a member: "GF-1001 (Amina Njeri)".
inline std::string MemberAuditSubject(const std::string& member_no, const std::string& full_name) {
  return member_no + " (" + full_name + ")";
}

struct TAuditEntry {
  int id = 0;
  std::string at;  // local time, "yyyy-mm-dd hh:mm:ss"
  std::string actor;
  std::string action;
  std::string subject;
  std::string details;
};

// One page of the trail, newest first. Blank dates leave that end open; text matches any fragment of the
// actor, action, subject or details in any letter case.
struct TAuditQuery {
  std::string from_date;  // "yyyy-mm-dd", inclusive
  std::string to_date;    // "yyyy-mm-dd", inclusive
  std::string text;
  int offset = 0;
  int limit = 50;
};

struct TAuditPage {
  int total = 0;  // every entry the filters match
  std::vector<TAuditEntry> entries;
};
