// The manager's worker threads: the scheduler that ticks for the manager's whole life, and one-shot
// workers that run a vendor sync cycle shortly after they start. Both wake at once when the manager shuts
// down, and both are joined before it is freed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TZevaroManager;

// A flag the manager raises once at shutdown; waiting threads wake as soon as it is raised.
class TStopSignal {
 public:
  void Raise();
  bool Raised() const;
  // Sleeps for the duration or until the flag is raised; true when it was raised.
  bool WaitFor(std::chrono::milliseconds duration);

 private:
  mutable std::mutex mutex_;
  std::condition_variable raised_changed_;
  bool raised_ = false;
};

class TZevaroBackupSchedulerThread {
 public:
  static constexpr std::chrono::seconds kTick{20};
  static constexpr int kTicksPerVendorCycle = 3;

  TZevaroBackupSchedulerThread(TZevaroManager& manager, TStopSignal& stop);
  // Joins; the stop signal must have been raised.
  ~TZevaroBackupSchedulerThread();
  TZevaroBackupSchedulerThread(const TZevaroBackupSchedulerThread&) = delete;
  TZevaroBackupSchedulerThread& operator=(const TZevaroBackupSchedulerThread&) = delete;

  // One tick's work: the installed scheduled checks (backups, renewal reminders), and on every third tick the vendor sync cycle. The thread
  // runs it every kTick; a test calls it to step the schedule at once. A failing job is logged and the
  // next one still runs.
  void RunPass();

 private:
  void Execute();

  TZevaroManager& manager_;
  TStopSignal& stop_;
  std::mutex pass_mutex_;  // one pass at a time; guards ticks_
  int ticks_ = 0;
  std::thread thread_;
};

class TZevaroBgThread {
 public:
  static constexpr std::chrono::milliseconds kDelay{1200};

  TZevaroBgThread(TZevaroManager& manager, TStopSignal& stop);
  // Joins; waits for a running cycle to end, or returns at once when the signal cut the delay short.
  ~TZevaroBgThread();
  TZevaroBgThread(const TZevaroBgThread&) = delete;
  TZevaroBgThread& operator=(const TZevaroBgThread&) = delete;

  bool Finished() const { return finished_.load(); }

 private:
  void Execute();

  TZevaroManager& manager_;
  TStopSignal& stop_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};
