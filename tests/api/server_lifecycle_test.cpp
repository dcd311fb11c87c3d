// The server thread's life: the bind loop moving past taken ports, giving up after sixteen, and stopping
// cleanly however early or often it is asked to, and while requests run.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "api_fixture.h"

namespace {

class ServerLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<TGymFitDB>((dir_.Path() / "data" / "gym_fit.sqlite3").string());
  }
  void TearDown() override {
    for (const int socket : held_) close(socket);
  }

  std::unique_ptr<TGymFitApiThread> NewServer(int first_port) {
    return std::make_unique<TGymFitApiThread>(*db_, first_port, "127.0.0.1", dir_.Path().string());
  }

  // Listens on 127.0.0.1:port from a socket of the test's own, as another program would.
  bool Hold(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Connections of earlier tests still waiting out TIME_WAIT must not keep the port from us.
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(socket, 4) != 0) {
      close(socket);
      return false;
    }
    held_.push_back(socket);
    return true;
  }

  void Release() {
    close(held_.back());
    held_.pop_back();
  }

  static bool Answers(int port) {
    httplib::Client client("127.0.0.1", port);
    const auto reply = client.Get("/api/state");
    return reply && reply->status == 200;
  }

  TTempDir dir_;
  std::unique_ptr<TGymFitDB> db_;
  std::vector<int> held_;
};

TEST_F(ServerLifecycle, ASecondServerOnTheSameFirstPortTakesTheNextOne) {
  const int first_port = FreeLoopbackPort();
  auto first = NewServer(first_port);
  first->Start();
  ASSERT_TRUE(first->WaitUntilBound(std::chrono::seconds(5)));
  EXPECT_EQ(first->Port(), first_port);

  auto second = NewServer(first_port);
  second->Start();
  ASSERT_TRUE(second->WaitUntilBound(std::chrono::seconds(5)));
  EXPECT_GT(second->Port(), first_port);
  EXPECT_LT(second->Port(), first_port + TGymFitApiThread::kBindAttempts);
  EXPECT_TRUE(Answers(first->Port()));
  EXPECT_TRUE(Answers(second->Port()));
}

TEST_F(ServerLifecycle, MovesPastAPortHeldByAnotherProgram) {
  const int first_port = FreeLoopbackPort();
  ASSERT_TRUE(Hold(first_port));
  auto server = NewServer(first_port);
  server->Start();
  ASSERT_TRUE(server->WaitUntilBound(std::chrono::seconds(5)));
  EXPECT_GT(server->Port(), first_port);
  EXPECT_TRUE(Answers(server->Port()));
}

TEST_F(ServerLifecycle, GivesUpAfterSixteenTakenPorts) {
  // Sixteen ports in a row below the kernel's range for outgoing connections, whose client sockets could
  // otherwise sit on one of them.
  int first_port = 0;
  for (int attempt = 0; attempt < 20 && first_port == 0; ++attempt) {
    const int candidate = 21000 + (getpid() * 37 + attempt * 499) % 9000;
    int held = 0;
    while (held < TGymFitApiThread::kBindAttempts && Hold(candidate + held)) ++held;
    if (held == TGymFitApiThread::kBindAttempts) first_port = candidate;
    while (first_port == 0 && held-- > 0) Release();
  }
  if (first_port == 0) GTEST_SKIP() << "no sixteen free ports in a row on this machine";
  auto server = NewServer(first_port);
  server->Start();
  EXPECT_FALSE(server->WaitUntilBound(std::chrono::seconds(5)));
  EXPECT_EQ(server->Port(), 0);
  server->Stop();
}

TEST_F(ServerLifecycle, StopsCleanlyAtAnyMoment) {
  auto never_started = NewServer(FreeLoopbackPort());
  never_started->Stop();
  never_started->Stop();

  // Stopping right after starting can land before the server listens; it must still end the thread.
  for (int round = 0; round < 20; ++round) {
    auto server = NewServer(FreeLoopbackPort());
    server->Start();
    server->Stop();
    EXPECT_EQ(server->Port(), 0);
  }

  const int port = FreeLoopbackPort();
  auto server = NewServer(port);
  server->Start();
  ASSERT_TRUE(server->WaitUntilBound(std::chrono::seconds(5)));
  ASSERT_TRUE(Answers(port));
  server->Stop();
  server->Stop();
  EXPECT_EQ(server->Port(), 0);
  EXPECT_FALSE(Answers(port));
  // The port is free again at once for the next start of the program.
  auto restarted = NewServer(port);
  restarted->Start();
  ASSERT_TRUE(restarted->WaitUntilBound(std::chrono::seconds(5)));
  EXPECT_EQ(restarted->Port(), port);
}

TEST_F(ServerLifecycle, StopsCleanlyWhileRequestsRun) {
  const int port = FreeLoopbackPort();
  auto server = NewServer(port);
  server->Start();
  ASSERT_TRUE(server->WaitUntilBound(std::chrono::seconds(5)));
  std::atomic<bool> stopped{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 6; ++c) {
    clients.emplace_back([&, c] {
      while (!stopped) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(std::chrono::seconds(30));
        const auto reply = c % 2 == 0 ? client.Get("/api/state")
                                      : client.Post("/api/plan",
                                                    R"({"name":"Day","category":"Membership","duration_days":1,"price":100})",
                                                    "application/json");
        // Every answer that arrives is whole; after the stop, connections are refused instead.
        if (reply) {
          EXPECT_TRUE(reply->status == 200) << reply->status << " " << reply->body;
          EXPECT_FALSE(Json::parse(reply->body, nullptr, false).is_discarded()) << reply->body;
          ++answered;
        }
      }
    });
  }
  while (answered < 20) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Connections that sent nothing do not hold the stop up.
  std::vector<int> idle;
  for (int i = 0; i < 10; ++i) {
    idle.push_back(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    connect(idle.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  server->Stop();
  stopped = true;
  for (auto& client : clients) client.join();
  for (const int socket : idle) close(socket);
  EXPECT_EQ(server->Port(), 0);
  EXPECT_FALSE(Answers(port));
}

}  // namespace
