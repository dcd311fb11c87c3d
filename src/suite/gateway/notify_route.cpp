/*
 * Reads the notice from the JSON body, fills in defaults, passes it to Notify and tells the caller
 * where it ended up.
 */
#include "suite/gateway/notify_route.h"

#include <string>

#include "common/text.h"
#include "suite/gateway/route_io.h"
#include "suite/services/notifications.h"
#include "suite/services/zevaro_manager.h"

void HandleNotify(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  const std::string title = Trim(JsonText(body, "title", manager.AppName()));
  // A body sent empty stays empty, and nothing is logged; only a missing one gets the test text.
  const std::string text = Trim(JsonText(body, "body", kDefaultNotifyBody));
  std::string kind = Trim(JsonText(body, "kind", "info"));
  // The JsonText default covers a missing kind; this line also catches one sent empty or as
  // spaces.
  if (kind.empty()) kind = "info";
  const bool force = JsonFlag(body, "force", false);

  const bool delivered = Notify(manager, title, text, force, kind);
  TJson answer = TJson::object();
  answer["ok"] = true;
  // Notify's result fills osDelivered and picks the message's ending, so the two agree.
  answer["osDelivered"] = delivered;
  answer["message"] = std::string("Notification logged") +
                      (delivered ? " and dispatched to OS notification center" : " in app alert center") + ".";
  SetJsonReply(reply, 200, answer);
}
