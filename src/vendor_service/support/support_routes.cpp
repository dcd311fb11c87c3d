/*
 * Registers two POST routes that parse the body as a JSON object, hand it to the support store and
 * confirm with "ok". The ticket route also returns the new id, while the id of an error report is
 * not passed on. The handlers keep a reference to the store, so it must outlive the router.
 */
#include "vendor_service/support/support_routes.h"

#include "vendor_service/http/vendor_reply.h"

namespace {

// In bytes, 65,536 for a ticket and 262,144 for a report.
constexpr std::size_t kTicketLimit = std::size_t{64} << 10;
// Reports carry a stack trace.
constexpr std::size_t kErrorReportLimit = std::size_t{256} << 10;

}  // namespace

void AddSupportRoutes(TVendorRouter& router, TSupportStore& support) {
  router.Add({"POST", "/api/suite/support-ticket", false, kTicketLimit,
              [&support](const THttpRequest& request, const std::string&, THttpResponse& response) {
                const std::string id = support.AddTicket(ParseBodyObject(request.body));
                TJson reply = TJson::object();
                reply["ok"] = true;
                reply["ticket_id"] = id;
                // The club program keeps this one as the ticket's reference.
                reply["ticket_ref"] = id;
                JsonReply(response, 200, reply);
              }});
  router.Add({"POST", "/api/suite/error-report", false, kErrorReportLimit,
              [&support](const THttpRequest& request, const std::string&, THttpResponse& response) {
                support.AddErrorReport(ParseBodyObject(request.body));
                TJson reply = TJson::object();
                reply["ok"] = true;
                JsonReply(response, 200, reply);
              }});
}
