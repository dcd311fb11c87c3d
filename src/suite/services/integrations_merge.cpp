// The save's merge rules. A body value that is not a JSON string counts as the empty text, or as the key's
// default where it has one; flags count only as JSON booleans.
#include <optional>
#include <string>

#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/suite_text.h"

namespace {

enum class TTextForm { Trimmed, Upper, Lower, Digits };

enum class TRuleKind {
  Text,      // stored in its form; a value that is not text stores the fallback
  Secret,    // stored trimmed only when not blank; the partner flag, when true, clears it
  Endpoint,  // as Text, with the fallback for blank text as well
  Provider,  // as Text; the partner is the provider's configuration object
  Flag,      // a JSON boolean, else the flag fallback
};

struct TRule {
  const char* key;
  TRuleKind kind;
  TTextForm form = TTextForm::Trimmed;
  const char* fallback = "";
  const char* partner = nullptr;
  bool flag_fallback = false;
};

// In the order new keys are added to a file that lacks them.
constexpr TRule kRules[] = {
    {.key = "paystackPublicKey", .kind = TRuleKind::Text},
    {.key = "paystackSecretKey", .kind = TRuleKind::Secret, .partner = "clearPaystackSecret"},
    {.key = "paystackCurrency", .kind = TRuleKind::Text, .form = TTextForm::Upper, .fallback = "KES"},
    {.key = "paypalClientId", .kind = TRuleKind::Text},
    {.key = "paypalClientSecret", .kind = TRuleKind::Secret, .partner = "clearPaypalSecret"},
    {.key = "paypalMode", .kind = TRuleKind::Text, .form = TTextForm::Lower, .fallback = "live"},
    {.key = "mspaceEndpoint", .kind = TRuleKind::Endpoint, .fallback = kDefaultMspaceEndpoint},
    {.key = "mspaceApiKey", .kind = TRuleKind::Secret, .partner = "clearMspaceApiKey"},
    {.key = "mspaceUsername", .kind = TRuleKind::Text},
    {.key = "mspaceSenderId", .kind = TRuleKind::Text},
    {.key = "mspaceMethod", .kind = TRuleKind::Text, .form = TTextForm::Upper, .fallback = "POST_JSON"},
    {.key = "smsProvider", .kind = TRuleKind::Provider, .form = TTextForm::Lower, .fallback = "mspace",
     .partner = "smsProviderConfig"},
    {.key = "emailProvider", .kind = TRuleKind::Provider, .form = TTextForm::Lower, .fallback = "resend",
     .partner = "emailProviderConfig"},
    {.key = "waProvider", .kind = TRuleKind::Provider, .form = TTextForm::Lower, .fallback = "direct_wa",
     .partner = "waProviderConfig"},
    {.key = "defaultSmsChannel", .kind = TRuleKind::Text, .form = TTextForm::Lower, .fallback = "mspace"},
    {.key = "defaultPrinter", .kind = TRuleKind::Text},
    {.key = "modemPort", .kind = TRuleKind::Text},
    {.key = "modemModel", .kind = TRuleKind::Text},
    {.key = "simNetwork", .kind = TRuleKind::Text},
    {.key = "modemImei", .kind = TRuleKind::Text, .form = TTextForm::Digits},
    {.key = "syncRoomCode", .kind = TRuleKind::Text, .form = TTextForm::Upper},
    {.key = "syncPasskey", .kind = TRuleKind::Secret},
    {.key = "cloudSyncEnabled", .kind = TRuleKind::Flag, .flag_fallback = false},
    {.key = "notificationsEnabled", .kind = TRuleKind::Flag, .flag_fallback = true},
};

std::string InForm(const std::string& text, TTextForm form) {
  switch (form) {
    case TTextForm::Upper:
      return AsciiUpper(Trim(text));
    case TTextForm::Lower:
      return AsciiLower(Trim(text));
    case TTextForm::Digits:
      return DigitsOnly(text);
    case TTextForm::Trimmed:
      break;
  }
  return Trim(text);
}

void ApplyText(TJson& stored, const TJson& body, const TRule& rule) {
  const TJson& value = body.at(rule.key);
  stored[rule.key] = value.is_string() ? InForm(value.get<std::string>(), rule.form) : std::string(rule.fallback);
}

void ApplySecret(TJson& stored, const TJson& body, const TRule& rule) {
  const std::string given = Trim(TextMember(body, rule.key));
  if (!given.empty()) stored[rule.key] = given;
  if (rule.partner != nullptr && FlagMember(body, rule.partner, false)) stored[rule.key] = "";
}

void ApplyEndpoint(TJson& stored, const TJson& body, const TRule& rule) {
  const std::string endpoint = Trim(TextMember(body, rule.key));
  stored[rule.key] = endpoint.empty() ? std::string(rule.fallback) : endpoint;
}

// What a secret member of a sent provider configuration asks for.
enum class TSecretIntent { Keep, Clear, Replace };

TSecretIntent IntentOf(const TJson& config, std::string_view member) {
  const TJson* value = FindMember(config, member);
  if (value == nullptr) return TSecretIntent::Keep;
  if (value->is_null()) return TSecretIntent::Clear;
  if (value->is_string() && !Trim(value->get<std::string>()).empty()) return TSecretIntent::Replace;
  return TSecretIntent::Keep;  // blank, or a kind of value no secret can be
}

// Secret members of a provider configuration are never sent back to the interface (see IntegrationsView), so
// a form saved untouched sends them blank or not at all: for the provider already stored, that keeps each
// stored secret, JSON null clears it, and new text replaces it. A configuration for another provider replaces
// the stored one as sent. Either way a secret member is stored as text only, never as null or another kind
// of value, and the view's own "<member>Configured" and "<member>Mask", which a form may send back, are not
// stored.
TJson MergedProviderConfig(const TJson* stored_config, const TJson& given, bool same_provider) {
  TJson merged = given;
  for (const std::string_view member : kProviderConfigSecretMembers) {
    for (const char* suffix : {"Configured", "Mask"}) {
      const auto shown = merged.find(std::string(member) + suffix);
      if (shown != merged.end()) merged.erase(shown);
    }
    switch (IntentOf(given, member)) {
      case TSecretIntent::Replace:
        break;
      case TSecretIntent::Clear:
        merged[member] = "";
        break;
      case TSecretIntent::Keep: {
        const TJson* kept = same_provider && stored_config != nullptr ? FindMember(*stored_config, member) : nullptr;
        if (kept != nullptr && kept->is_string()) {
          merged[member] = *kept;
        } else if (const TJson* sent = FindMember(given, member); sent != nullptr && !sent->is_string()) {
          merged.erase(merged.find(member));
        }
        break;
      }
    }
  }
  return merged;
}

// The provider's own rule, then its configuration object's: only an object replaces the stored one.
void ApplyProvider(TJson& stored, const TJson& body, const TRule& rule) {
  const std::string provider_before = TextMember(stored, rule.key, rule.fallback);
  if (body.contains(rule.key)) ApplyText(stored, body, rule);
  const TJson* given = FindMember(body, rule.partner);
  if (given == nullptr || !given->is_object()) return;
  const bool same_provider = TextMember(stored, rule.key, rule.fallback) == provider_before;
  const TJson* stored_config = FindMember(stored, rule.partner);
  if (stored_config != nullptr && !stored_config->is_object()) stored_config = nullptr;
  stored[rule.partner] = MergedProviderConfig(stored_config, *given, same_provider);
}

}  // namespace

void MergeIntegrationSettings(TJson& stored, const TJson& body) {
  if (!stored.is_object()) stored = DefaultIntegrations();
  if (!body.is_object()) return;
  for (const TRule& rule : kRules) {
    if (rule.kind == TRuleKind::Provider) {
      ApplyProvider(stored, body, rule);
      continue;
    }
    // A clear flag acts on its own, without the secret in the body.
    const bool named = body.contains(rule.key) || (rule.partner != nullptr && body.contains(rule.partner));
    if (!named) continue;
    switch (rule.kind) {
      case TRuleKind::Text:
        ApplyText(stored, body, rule);
        break;
      case TRuleKind::Secret:
        ApplySecret(stored, body, rule);
        break;
      case TRuleKind::Endpoint:
        ApplyEndpoint(stored, body, rule);
        break;
      case TRuleKind::Flag:
        stored[rule.key] = FlagMember(body, rule.key, rule.flag_fallback);
        break;
      case TRuleKind::Provider:
        break;
    }
  }
}
