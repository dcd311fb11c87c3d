// The staff access gate while PINs are being hashed. Each sign-in runs a deliberately slow PBKDF2 hash; no
// other request may wait for one. Prints GET /api/state as a signed-in cashier, first alone, then while
// other desks sign in one after another without pause.
// Usage: staff_gate_bench [desks signing in]   (default 2)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/gym_fit_api_thread.h"
#include "load_runner.h"
#include "scratch_folder.h"
#include "store/gym_fit_db.h"

namespace {

constexpr int kFirstPort = 19147;
constexpr int kReads = 2000;

using TJson = nlohmann::ordered_json;

// Opens a new connection per call and throws on a missing reply or a status other than 200. On a
// sign-in thread nothing catches that, so a refused sign-in ends the whole benchmark.
TJson PostJson(int port, const std::string& path, const TJson& body) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(std::chrono::seconds(30));
  const auto reply = client.Post(path.c_str(), body.dump(), "application/json");
  if (!reply || reply->status != 200) throw std::runtime_error(path + " was refused");
  return TJson::parse(reply->body);
}

TLoadResult ReadState(int port, const std::string& token) {
  const std::string target = "/api/state?_zvr_tok=" + token;
  // Capturing target by reference works because RunLoad joins its threads before it returns.
  return RunLoad(port, 1, kReads, [&target](httplib::Client& client, int, int) {
    const auto reply = client.Get(target.c_str());
    return reply && reply->status == 200;
  });
}

}  // namespace

// Starts the server on an empty database, saves the users, signs the cashier in, and times the
// same reads twice: alone, then with the desks signing in. The scratch folder, database and server
// are declared in that order so that they are destroyed in reverse.
int main(int argc, char** argv) {
  const int desks = argc == 2 ? std::stoi(argv[1]) : 2;
  std::printf("staff_gate_bench on %u hardware threads, %d desks signing in\n\n",
              std::thread::hardware_concurrency(), desks);
  TScratchFolder scratch;
  TGymFitDB db(scratch.Database("gym_fit.sqlite3"));
  TGymFitApiThread server(db, kFirstPort, "127.0.0.1", scratch.Path());
  server.Start();
  if (!server.WaitUntilBound(std::chrono::seconds(5))) throw std::runtime_error("the server did not bind");
  const int port = server.Port();

  TJson users = TJson::array();
  users.push_back({{"id", "usr-admin"}, {"name", "Owner"}, {"roleId", "admin"}, {"pin", "1234"}});
  users.push_back({{"id", "usr-desk"}, {"name", "Desk"}, {"username", "desk"}, {"roleId", "cashier"}, {"pin", "2222"}});
  // Has to come before the sign-ins, which use the desk user stored here.
  PostJson(port, "/api/zevaro/rbac/save", {{"enabled", true}, {"users", users}});
  const std::string token = PostJson(port, "/api/zevaro/rbac/login", {{"username", "desk"}, {"pin", "2222"}})["token"];

  ReadState(port, token);  // warm-up
  PrintLoad("GET /api/state, signed in, alone", ReadState(port, token));

  // Shared by the sign-in threads and this one, hence atomic.
  std::atomic<bool> stop{false};
  std::atomic<int> sign_ins{0};
  std::vector<std::thread> signing_in;
  for (int desk = 0; desk < desks; ++desk) {
    signing_in.emplace_back([&] {
      // The flag is looked at between sign-ins, so one already under way when the reads end is
      // still finished and counted.
      while (!stop) {
        PostJson(port, "/api/zevaro/rbac/login", {{"username", "desk"}, {"pin", "2222"}});
        ++sign_ins;
      }
    });
  }
  const auto started = std::chrono::steady_clock::now();
  // The fixed number of reads sets how long the sign-ins go on.
  const TLoadResult during = ReadState(port, token);
  stop = true;
  for (auto& desk : signing_in) desk.join();
  // Taken after the joins so that the time covers those last sign-ins too; otherwise the rate
  // would come out too high.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  PrintLoad("GET /api/state, signed in, while desks sign in", during);
  std::printf("%-44s %7d sign-ins   %8.1f per s\n", "  sign-ins meanwhile", sign_ins.load(), sign_ins / seconds);
  return 0;
}
