// A remote backup vault as the vendor service keeps it, in memory: copies are kept per identity (the
// lower-case e-mail, else the machine id) and proof, listed newest first, fetched and deleted by id. A test
// can also make it answer one canned reply for every vault call.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "suite/services/json_data_file.h"
#include "support/fake_http_server.h"

class TFakeVault {
 public:
  // Where the vault's calls arrive through the fake providers' server (the vendor's root maps to "/vendor").
  static constexpr const char* kPrefix = "/vendor/api/suite/zevaro-gym-fit/cloud-backup/";

  struct TCopy {
    std::string id;
    std::string identity;
    std::string proof;
    std::string filename;
    std::string device_name;
    std::string base64;
  };

  TCannedReply Answer(const TReceivedRequest& request) {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (request.target.rfind(kPrefix, 0) != 0) return {404, R"({"ok":false,"error":"Not here."})"};
    if (canned_) return *canned_;
    const std::string call = request.target.substr(std::string(kPrefix).size());
    const TJson body = TJson::parse(request.body, nullptr, false);
    if (!body.is_object()) return {400, R"({"ok":false,"error":"Bad request."})"};
    const std::string email = body.value("email", "");
    const std::string identity = email.empty() ? body.value("machine_id", "") : email;
    const std::string proof = body.value("vault_proof", "");
    if (proof.empty()) return {401, R"({"ok":false,"error":"Backup password required."})"};

    if (call == "upload") {
      const std::string id = "vb-" + std::to_string(++last_id_);
      copies_.push_back({id, identity, proof, body.value("filename", ""), body.value("device_name", ""),
                         body.value("backup_base64", "")});
      return {200, TJson{{"ok", true}, {"id", id}}.dump()};
    }
    if (call == "status") {
      TJson list = TJson::array();
      for (auto it = copies_.rbegin(); it != copies_.rend(); ++it) {
        if (it->identity != identity || it->proof != proof) continue;
        list.push_back({{"id", it->id}, {"filename", it->filename}, {"device_name", it->device_name},
                        {"app_version", "1.2.0"}, {"size_bytes", it->base64.size() / 4 * 3},
                        {"created_at", "2026-01-01 08:00:00"}});
      }
      return {200, TJson{{"ok", true}, {"backups", list}}.dump()};
    }
    for (auto it = copies_.begin(); it != copies_.end(); ++it) {
      if (it->identity != identity || it->proof != proof) continue;
      if (call == "download/" + it->id) {
        return {200, TJson{{"ok", true}, {"id", it->id}, {"filename", it->filename}, {"backup_base64", it->base64}}
                         .dump()};
      }
      if (call == "delete/" + it->id) {
        const std::string id = it->id;
        copies_.erase(it);
        return {200, TJson{{"ok", true}, {"deleted", id}}.dump()};
      }
    }
    return {404, R"({"ok":false,"error":"Backup not found."})"};
  }

  // Every vault call answered with this from now on (nothing: the vault again).
  void AnswerEveryCallWith(std::optional<TCannedReply> reply) {
    const std::lock_guard<std::mutex> hold(mutex_);
    canned_ = std::move(reply);
  }
  std::vector<TCopy> Copies() const {
    const std::lock_guard<std::mutex> hold(mutex_);
    return copies_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<TCopy> copies_;
  int last_id_ = 0;
  std::optional<TCannedReply> canned_;
};
