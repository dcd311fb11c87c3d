/*
 * Runs one thread per client, each with its own HTTP client, and merges their timings once all
 * have been joined. RunLoad is RunLoadWhile with a fixed request count. The merged latencies are
 * sorted because Percentile and the maximum in PrintLoad read them by position.
 */
#include "load_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

TLoadResult RunLoad(int port, int clients, int requests_each, const TSendOne& send) {
  return RunLoadWhile(port, clients, [requests_each](int, int i) { return i < requests_each; }, send);
}

TLoadResult RunLoadWhile(int port, int clients, const TKeepGoing& keep_going, const TSendOne& send) {
  // Sized before the threads start, so each client writes to its own slot without a lock.
  std::vector<std::vector<double>> per_client(clients);
  std::vector<int> failures(clients, 0);
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      for (int i = 0; keep_going(c, i); ++i) {
        const auto before = std::chrono::steady_clock::now();
        const bool ok = send(client, c, i);
        // Failed requests are timed as well and count towards the rate and percentiles.
        per_client[c].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        if (!ok) ++failures[c];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  TLoadResult result;
  result.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  for (int c = 0; c < clients; ++c) {
    result.latencies_ms.insert(result.latencies_ms.end(), per_client[c].begin(), per_client[c].end());
    result.failures += failures[c];
  }
  std::sort(result.latencies_ms.begin(), result.latencies_ms.end());
  return result;
}

double Percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  // Adding 0.5 rounds to the nearest position: for 7 values and 0.5 it is 3.5, cut to index 3, the
  // median; for 2500 values and 0.99 it is index 2474.
  const auto index = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

void PrintLoad(const std::string& label, const TLoadResult& result) {
  const auto count = result.latencies_ms.size();
  std::printf("%-44s %7zu requests  %3d failed  %8.0f req/s  p50 %6.3f ms  p99 %6.3f ms  max %7.3f ms\n",
              label.c_str(), count, result.failures, static_cast<double>(count) / result.wall_seconds,
              Percentile(result.latencies_ms, 0.50), Percentile(result.latencies_ms, 0.99),
              result.latencies_ms.empty() ? 0.0 : result.latencies_ms.back());
}
