/*
 * Tries the launch modes in order, moving to the next only when the one before reports that it
 * could not show its window.
 */
#include "host/desktop_host.h"

#include "host/controller_window.h"
#include "host/headless_serve.h"
#include "host/local_server_probe.h"
#include "host/webview_launch.h"
#include "platform/display.h"

namespace {

constexpr int kServerWaitBudgetMs = 6500;

}  // namespace

void RunDesktopHost(const TDesktopLaunch& launch) {
  const std::string url = WaitForLocalServer(launch.url, kServerWaitBudgetMs, launch.probe_host);
  // ServeHeadless does not return, so no window is attempted after it.
  if (launch.headless || !HasGraphicalDisplay()) ServeHeadless(url);
  if (TryRunWebView(launch.program_dir, launch.app_dir, launch.title, url, launch.width, launch.height)) return;
  if (RunControllerWindow(launch.title, url, launch.program_dir)) return;
  ServeHeadless(url);
}
