/*
 * Runs the periodic checks and the vendor cycle on threads that sleep on a shared stop signal
 * instead of a plain timer. Raising the signal ends the sleep at once, but a job already running
 * finishes before its thread can be joined. Jobs run inside a guard that logs exceptions, since
 * one escaping a thread's function would terminate the whole program.
 */
#include "suite/services/background_threads.h"

#include <exception>
#include <iostream>

#include "suite/services/background_steps.h"
#include "suite/services/zevaro_manager.h"

namespace {

// A failing job must not end the thread that runs it: the next tick tries again.
template <typename Job>
void RunGuarded(const char* what, Job job) {
  try {
    job();
  } catch (const std::exception& error) {
    std::cerr << "suite background: " << what << " failed: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "suite background: " << what << " failed\n";
  }
}

}  // namespace

void TStopSignal::Raise() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Set under the mutex, so a waiter cannot miss the change between testing the flag and falling
    // asleep.
    raised_ = true;
  }
  raised_changed_.notify_all();
}

bool TStopSignal::Raised() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return raised_;
}

bool TStopSignal::WaitFor(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> guard(mutex_);
  // The predicate ignores spurious wake-ups, and a flag raised before the call returns true
  // without sleeping.
  return raised_changed_.wait_for(guard, duration, [this] { return raised_; });
}

// The thread starts during construction and uses the other members, so thread_ must stay declared
// last.
TZevaroBackupSchedulerThread::TZevaroBackupSchedulerThread(TZevaroManager& manager, TStopSignal& stop)
    : manager_(manager), stop_(stop), thread_([this] { Execute(); }) {}

TZevaroBackupSchedulerThread::~TZevaroBackupSchedulerThread() {
  if (thread_.joinable()) thread_.join();
}

void TZevaroBackupSchedulerThread::RunPass() {
  std::lock_guard<std::mutex> guard(pass_mutex_);
  // Each check is guarded on its own, so a failing backup does not keep the reminders from going out.
  for (const auto& [name, check] : manager_.ScheduledChecks()) {
    if (check) RunGuarded(name.c_str(), [this, &check] { check(manager_); });
  }
  // Ticks 1 and 2 only count; the third resets the counter and runs the cycle, about once a minute
  // with 20-second ticks.
  if (++ticks_ == kTicksPerVendorCycle) {
    ticks_ = 0;
    RunGuarded("vendor sync cycle", [this] { RunVendorSyncCycle(manager_); });
  }
}

void TZevaroBackupSchedulerThread::Execute() {
  while (!stop_.WaitFor(kTick)) RunPass();
}

TZevaroBgThread::TZevaroBgThread(TZevaroManager& manager, TStopSignal& stop)
    : manager_(manager), stop_(stop), thread_([this] { Execute(); }) {}

TZevaroBgThread::~TZevaroBgThread() {
  if (thread_.joinable()) thread_.join();
}

void TZevaroBgThread::Execute() {
  if (!stop_.WaitFor(kDelay)) {
    RunGuarded("vendor sync cycle", [this] { RunVendorSyncCycle(manager_); });
  }
  // Set also when the stop signal cut the delay short and no cycle ran, so it tells that the work
  // is over, not that it succeeded.
  finished_.store(true);
}
