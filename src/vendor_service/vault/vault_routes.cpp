/*
 * Registers the vault's four POST routes and turns each request body into a call on the store. In
 * each of them OwnerOf derives the identity and the hashed proof from the body before the store is
 * used. Upload makes its checks before it calls Store, so a request refused by them writes
 * nothing. The handlers keep a reference to the vault, which must outlive the router.
 */
#include "vendor_service/vault/vault_routes.h"

#include "common/text.h"
#include "vendor_service/core/refusal.h"
#include "vendor_service/core/vendor_crypto.h"
#include "vendor_service/http/vendor_reply.h"

namespace {

constexpr const char* kVaultBase = "/api/suite/zevaro-gym-fit/cloud-backup/";
constexpr std::size_t kSmallBody = std::size_t{16} << 10;
constexpr std::size_t kLongestField = 512;
constexpr std::size_t kLongestProof = 1024;

// Identity is the e-mail address when one is given, else the machine id; the proof must come with it.
TVaultOwner OwnerOf(const TJson& body) {
  // Lower-cased so that the same address typed in other capitals finds the same backups; the
  // machine id keeps its case.
  const std::string email = AsciiLower(Trim(TextField(body, "email", kLongestField)));
  const std::string machine_id = Trim(TextField(body, "machine_id", kLongestField));
  // Only one of the two counts: backups stored under a machine id alone are not found by a request
  // that also gives an e-mail address.
  const std::string identity = email.empty() ? machine_id : email;
  if (identity.empty()) throw TRefusal(400, "An e-mail address or machine id is required.");
  // Not trimmed here, unlike the fields above: the hash is compared whole, so one extra space
  // makes a different owner.
  const std::string proof = TextField(body, "vault_proof", kLongestProof);
  if (proof.empty()) throw TRefusal(401, "Backup password required.");
  return {identity, Sha256Hex(proof)};
}

}  // namespace

void AddVaultRoutes(TVendorRouter& router, TVaultStore& vault) {
  // The route's limit covers the whole JSON body, so 65,536 bytes are added for the other fields.
  // With upload_bytes at 1,000,000, the body may hold 1,065,536.
  const std::size_t upload_limit = vault.Limits().upload_bytes + (std::size_t{64} << 10);
  router.Add({"POST", std::string(kVaultBase) + "upload", false, upload_limit,
              [&vault](const THttpRequest& request, const std::string&, THttpResponse& response) {
                const TJson body = ParseBodyObject(request.body);
                const TVaultOwner owner = OwnerOf(body);
                TVaultUpload upload;
                upload.filename = Trim(TextField(body, "filename", kLongestField));
                upload.device_name = Trim(TextField(body, "device_name", kLongestField));
                upload.app_version = Trim(TextField(body, "app_version", 64));
                const auto backup = body.find("backup_base64");
                if (backup == body.end() || !backup->is_string()) {
                  throw TRefusal(400, "\"backup_base64\" must be Base64 text.");
                }
                upload.backup_base64 = backup->get<std::string>();
                // This measures the Base64 text, where four characters carry three bytes: a limit
                // of 4,000,000 admits a backup of about 3,000,000 bytes. It comes first, so the
                // scan below never runs over a longer text.
                if (upload.backup_base64.size() > vault.Limits().upload_bytes) {
                  throw TRefusal(413, "The backup is too large for the vault.");
                }
                if (!IsStandardBase64(upload.backup_base64)) {
                  throw TRefusal(400, "\"backup_base64\" must be Base64 text.");
                }
                if (upload.filename.empty()) upload.filename = "backup";
                TJson reply = TJson::object();
                reply["ok"] = true;
                reply["id"] = vault.Store(owner, upload);
                JsonReply(response, 200, reply);
              }});
  router.Add({"POST", std::string(kVaultBase) + "status", false, kSmallBody,
              [&vault](const THttpRequest& request, const std::string&, THttpResponse& response) {
                const TVaultOwner owner = OwnerOf(ParseBodyObject(request.body));
                TJson reply = TJson::object();
                reply["ok"] = true;
                reply["backups"] = vault.List(owner);
                JsonReply(response, 200, reply);
              }});
  router.Add({"POST", std::string(kVaultBase) + "download/", true, kSmallBody,
              [&vault](const THttpRequest& request, const std::string& id, THttpResponse& response) {
                // The id is passed on as it came; Fetch checks its form before it names a file.
                const TVaultOwner owner = OwnerOf(ParseBodyObject(request.body));
                TJson reply = TJson::object();
                reply["ok"] = true;
                // Adds id, filename and backup_base64 beside "ok", none of which replaces it.
                reply.update(vault.Fetch(owner, id));
                JsonReply(response, 200, reply);
              }});
  router.Add({"POST", std::string(kVaultBase) + "delete/", true, kSmallBody,
              [&vault](const THttpRequest& request, const std::string& id, THttpResponse& response) {
                const TVaultOwner owner = OwnerOf(ParseBodyObject(request.body));
                // Throws when no backup matches, so "deleted" is answered only once the row is
                // gone.
                vault.Remove(owner, id);
                TJson reply = TJson::object();
                reply["ok"] = true;
                reply["deleted"] = id;
                JsonReply(response, 200, reply);
              }});
}
