// Concurrent HTTP load against the local server: a number of client threads, each sending its requests
// one after another, every request timed on the client side.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

struct TLoadResult {
  std::vector<double> latencies_ms;  // every request's round trip, sorted
  double wall_seconds = 0;
  int failures = 0;
};

// send(client, client_index, request_index) performs one request and returns whether it got the expected
// answer.
using TSendOne = std::function<bool(httplib::Client&, int, int)>;

TLoadResult RunLoad(int port, int clients, int requests_each, const TSendOne& send);
// keep_going(client_index, request_index) is asked before each request; the client stops at its first
// false. For load that lasts as long as something else does.
using TKeepGoing = std::function<bool(int, int)>;
TLoadResult RunLoadWhile(int port, int clients, const TKeepGoing& keep_going, const TSendOne& send);

double Percentile(const std::vector<double>& sorted, double fraction);
// One line: count, failures, rate, p50, p99, max.
void PrintLoad(const std::string& label, const TLoadResult& result);
