// Club settings: the partial update from the settings form and the business presets.
#include "api/club_routes.h"
#include "api/json_body.h"
#include "api/record_json.h"
#include "store/gym_fit_db.h"

namespace {

// Reads the settings back from the store, so the form receives what is stored and not an echo of
// what it sent.
void SendStoredSettings(TClubCall& call) {
  TGymSettings stored;
  call.db.GetSettings(stored);
  auto reply = OkReply();
  reply["settings"] = SettingsJson(stored);
  SendReply(call, reply);
}

// Shared end of both routes: one reply per call, either the store's refusal or the stored
// settings. audit_action tells the store which of the two operations this save was.
void SaveAndReply(TClubCall& call, const TGymSettings& settings, const char* audit_action) {
  std::string error;
  if (!call.db.SaveSettings(settings, error, audit_action)) return SendRefusal(call, error);
  SendStoredSettings(call);
}

}  // namespace

void SettingsRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TGymSettings settings;
  call.db.GetSettings(settings);
  // A field the form did not send (or sent as null) keeps its stored value.
  for (auto [key, field] : {std::pair{"club_name", &TGymSettings::club_name},
                            {"branch_name", &TGymSettings::branch_name},
                            {"currency", &TGymSettings::currency},
                            {"paybill_no", &TGymSettings::paybill_no},
                            {"till_no", &TGymSettings::till_no},
                            {"tax_pin", &TGymSettings::tax_pin},
                            {"phone", &TGymSettings::phone},
                            {"receipt_footer", &TGymSettings::receipt_footer},
                            {"brand_color", &TGymSettings::brand_color},
                            {"address_line", &TGymSettings::address_line},
                            {"tagline", &TGymSettings::tagline}}) {
    // The loaded value is its own fallback: a body with only "currency" changes that member and
    // writes the other ten back as they were.
    settings.*field = JsonStr(*body, key, settings.*field);
  }
  settings.expiry_alert_days = JsonInt(*body, "expiry_alert_days", settings.expiry_alert_days);
  settings.freeze_allowed = JsonBool(*body, "freeze_allowed", settings.freeze_allowed);
  // Unlike the other fields, a logo sent as null is removed.
  for (const char* key : {"logo_data_uri", "logoDataURI"}) {
    // Without this test a form that sends no logo would erase the stored one, as the fallback
    // below is empty. The first key present decides; "logoDataURI" is read only when
    // "logo_data_uri" is absent.
    if (!body->contains(key)) continue;
    settings.logo_data_uri = JsonStr(*body, key, "");
    break;
  }
  SaveAndReply(call, settings, NAuditAction::kSettingsSave);
}

// Applies a named preset on top of the stored settings, so whatever ApplyPreset leaves alone is
// saved back unchanged.
void PresetRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TGymSettings settings;
  call.db.GetSettings(settings);
  std::string preset = JsonStr(*body, "preset", "");
  if (preset.empty()) preset = JsonStr(*body, "preset_type", "");
  // Reached when the first two keys are missing or empty; without this key as well, the
  // neighborhood preset applies.
  if (preset.empty()) preset = JsonStr(*body, "presetType", "neighborhood_gym_ke");
  TGymFitDB::ApplyPreset(preset, settings);
  SaveAndReply(call, settings, NAuditAction::kPresetApply);
}
