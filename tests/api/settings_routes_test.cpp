// Settings: the partial update, the logo under either key, and the business presets.
#include "api_fixture.h"

namespace {

using SettingsRoutes = ApiTest;

TEST_F(SettingsRoutes, APartialUpdateChangesOnlyWhatWasSent) {
  const Json before = State()["settings"];
  // A null club_name counts as not sent: the name stays as it was and the request is not refused
  // as an empty name would be.
  const Json reply = PostJson("/api/settings", {{"tagline", "Open 24/7"}, {"club_name", nullptr}});
  EXPECT_EQ(KeysOf(reply), (std::vector<std::string>{"ok", "settings"}));
  // Starting from the full earlier settings makes the comparison fail if any field other than the
  // tagline moves.
  Json expected = before;
  expected["tagline"] = "Open 24/7";
  EXPECT_EQ(reply["settings"], expected);
  EXPECT_EQ(State()["settings"], expected);
}

TEST_F(SettingsRoutes, EveryFormFieldIsTakenAndThePresetTypeIsNot) {
  // Numbers may come as text and flags as 0, as the checks on expiry_alert_days and freeze_allowed
  // show.
  const Json reply = PostJson("/api/settings", {{"club_name", "Iron Den"},
                                                {"branch_name", "Upstairs"},
                                                {"currency", "usd"},
                                                {"paybill_no", "222"},
                                                {"till_no", "333"},
                                                {"tax_pin", "P051"},
                                                {"phone", "0711"},
                                                {"receipt_footer", "Bye"},
                                                {"brand_color", "#123456"},
                                                {"address_line", "Moi Ave"},
                                                {"tagline", "Lift"},
                                                {"expiry_alert_days", "10"},
                                                {"freeze_allowed", 0},
                                                {"preset_type", "global_studio_usd"}});
  const Json& settings = reply["settings"];
  EXPECT_EQ(settings["club_name"], "Iron Den");
  EXPECT_EQ(settings["branch_name"], "Upstairs");
  // The currency code is stored in capitals, whatever case was sent.
  EXPECT_EQ(settings["currency"], "USD");
  EXPECT_EQ(settings["paybill_no"], "222");
  EXPECT_EQ(settings["till_no"], "333");
  EXPECT_EQ(settings["tax_pin"], "P051");
  EXPECT_EQ(settings["phone"], "0711");
  EXPECT_EQ(settings["receipt_footer"], "Bye");
  EXPECT_EQ(settings["brand_color"], "#123456");
  EXPECT_EQ(settings["address_line"], "Moi Ave");
  EXPECT_EQ(settings["tagline"], "Lift");
  EXPECT_EQ(settings["expiry_alert_days"], 10);
  EXPECT_EQ(settings["freeze_allowed"], false);
  // The preset_type sent above is ignored by this route, so the earlier preset name stays;
  // /api/preset is what changes it.
  EXPECT_EQ(settings["preset_type"], "neighborhood_gym_ke");
}

TEST_F(SettingsRoutes, TheLogoIsSetUnderEitherKeyAndRemovedByNull) {
  const std::string logo = "data:image/png;base64,iVBORw0KGgo=";
  // One logo is kept and given back under both keys, whichever of them it was sent under.
  Json settings = PostJson("/api/settings", {{"logoDataURI", logo}})["settings"];
  EXPECT_EQ(settings["logo_data_uri"], logo);
  EXPECT_EQ(settings["logoDataURI"], logo);

  // The snake-case key wins when both are sent.
  settings = PostJson("/api/settings", {{"logo_data_uri", "data:a"}, {"logoDataURI", "data:b"}})["settings"];
  EXPECT_EQ(settings["logo_data_uri"], "data:a");

  // With neither logo key in the request, the stored logo must survive.
  settings = PostJson("/api/settings", {{"tagline", "kept logo"}})["settings"];
  EXPECT_EQ(settings["logo_data_uri"], "data:a");

  // Null removes the logo here, unlike a null club_name, which is skipped. The snake-case key
  // decides by being present, so its null is not passed over for the value in logoDataURI.
  settings = PostJson("/api/settings", {{"logo_data_uri", nullptr}, {"logoDataURI", "data:b"}})["settings"];
  EXPECT_EQ(settings["logo_data_uri"], "");
  EXPECT_EQ(settings["logoDataURI"], "");
}

TEST_F(SettingsRoutes, RefusedSettingsAreNotSaved) {
  const Json before = State()["settings"];
  // A name of blanks alone counts as empty. The valid tagline beside it must be dropped too, since
  // a refused request saves nothing.
  EXPECT_EQ(PostJson("/api/settings", {{"club_name", "  "}, {"tagline", "lost"}}, 400),
            (Json{{"ok", false}, {"error", "Club or Gym name cannot be empty."}}));
  EXPECT_EQ(State()["settings"], before);
}

// One request to /api/preset, with the preset and currency the settings must show afterwards.
struct TPresetCase {
  Json body;
  const char* expected_preset;
  const char* expected_currency;
};

// The keys are tried in the order preset, preset_type, presetType, and an empty value passes the
// choice on: an empty preset with preset_type "premium_fitness_club_ke" gives the premium one. No
// key at all, or an unknown name, ends at "neighborhood_gym_ke".
TEST_F(SettingsRoutes, PresetsAreChosenByThreeKeysInTurn) {
  const TPresetCase cases[] = {
      {Json::object(), "neighborhood_gym_ke", "KES"},
      {{{"preset", "global_studio_usd"}}, "global_studio_usd", "USD"},
      {{{"preset", ""}, {"preset_type", "premium_fitness_club_ke"}}, "premium_fitness_club_ke", "KES"},
      {{{"preset_type", ""}, {"presetType", "global_studio_usd"}}, "global_studio_usd", "USD"},
      {{{"preset", "no_such_preset"}}, "neighborhood_gym_ke", "KES"},
  };
  for (const auto& test : cases) {
    // The cases share one set of settings, so each round first sets a currency that no case
    // expects. Without it, KES left by one round could hide a preset that failed to set it in the
    // next.
    PostJson("/api/settings", {{"currency", "EUR"}, {"phone", "0700"}});
    const Json reply = PostJson("/api/preset", test.body);
    EXPECT_EQ(KeysOf(reply), (std::vector<std::string>{"ok", "settings"}));
    EXPECT_EQ(reply["settings"]["preset_type"], test.expected_preset) << test.body.dump();
    EXPECT_EQ(reply["settings"]["currency"], test.expected_currency) << test.body.dump();
    // A preset leaves the club's own contact details alone.
    EXPECT_EQ(reply["settings"]["phone"], "0700");
    // The reply must match what was saved, not just what was asked for.
    EXPECT_EQ(State()["settings"], reply["settings"]);
  }
}

}  // namespace
