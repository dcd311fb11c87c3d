// The https roots of the vendor service and of every provider the suite talks to, in one place so that a
// provider moving host is a one-line change. Callers append the paths their protocols fix; ZEVARO_URL_MAP
// (url_map.h) redirects any of them, and ApiBase() (api_base.h) lets ZEVARO_API_BASE replace the vendor root.
#pragma once

namespace provider_hosts {

// The vendor's web service, used when ZEVARO_API_BASE is not set (and always for the remote backup vault).
inline constexpr const char* kVendorService = "https://api.zevarocode.com";

// SMS.
inline constexpr const char* kMspace = "https://api.mspace.co.ke";
// The default send-text address of the MSpace account settings (v2).
inline constexpr const char* kMspaceSendText = "https://api.mspace.co.ke/smsapi/v2/sendtext";
inline constexpr const char* kAfricasTalking = "https://api.africastalking.com";
inline constexpr const char* kAfricasTalkingSandbox = "https://api.sandbox.africastalking.com";
inline constexpr const char* kTwilio = "https://api.twilio.com";
inline constexpr const char* kVonage = "https://rest.nexmo.com";
inline constexpr const char* kClickSend = "https://rest.clicksend.com";

// E-mail.
inline constexpr const char* kResend = "https://api.resend.com";
inline constexpr const char* kSendGrid = "https://api.sendgrid.com";
inline constexpr const char* kBrevo = "https://api.brevo.com";
inline constexpr const char* kMailgun = "https://api.mailgun.net";
inline constexpr const char* kPostmark = "https://api.postmarkapp.com";

// WhatsApp (Twilio's WhatsApp messages go through kTwilio; UltraMsg uses the instance URL the club enters).
inline constexpr const char* kMetaGraph = "https://graph.facebook.com";

// Merchant payments.
inline constexpr const char* kPaystack = "https://api.paystack.co";
inline constexpr const char* kPayPalLive = "https://api-m.paypal.com";
inline constexpr const char* kPayPalSandbox = "https://api-m.sandbox.paypal.com";

}  // namespace provider_hosts
