// The club database the running program holds open, and the lock every user of it takes. The suite reaches
// it through the manager when it must change the database under the program's feet (a restore), so that
// no request reads it half changed.
#pragma once

#include <mutex>

class TGymFitDB;

struct TLiveClubDatabase {
  TGymFitDB& store;
  std::mutex& lock;
};
