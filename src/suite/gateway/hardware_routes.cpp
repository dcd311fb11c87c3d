/*
 * Turns what the hardware services return into HTTP replies. Print and cash drawer requests share
 * one answering step, so both report success and failure in the same JSON shape, while a completed
 * scan is answered with 200 whatever it found.
 */
#include "suite/gateway/hardware_routes.h"

#include "platform/serial_port.h"
#include "suite/gateway/route_io.h"
#include "suite/services/hardware/cash_drawer.h"
#include "suite/services/hardware/hardware_scan.h"
#include "suite/services/hardware/print_job.h"

namespace {

void AnswerPrintOutcome(const TPrintOutcome& outcome, TSuiteReply& reply) {
  if (!outcome.sent) {
    // The outcome's one text serves both cases: the error here, the message when sent.
    SetJsonReply(reply, 422, ErrorEnvelope(outcome.text));
    return;
  }
  TJson answer = TJson::object();
  answer["ok"] = true;
  answer["message"] = outcome.text;
  SetJsonReply(reply, 200, answer);
}

}  // namespace

void HandleHardwareScan(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  SetJsonReply(reply, 200, ScanHardware(manager, ListSerialModemDevices()));
}

void HandleHardwarePrint(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  AnswerPrintOutcome(PrintFromRequest(manager, body), reply);
}

void HandleCashDrawer(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  AnswerPrintOutcome(OpenCashDrawer(manager, body), reply);
}
