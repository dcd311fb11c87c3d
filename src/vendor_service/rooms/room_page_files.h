// The phone page's files (HTML, CSS, JavaScript), built into the executable from the room_page folder so
// that the service is one file to install.
#pragma once

#include <cstddef>
#include <vector>

struct TEmbeddedFile {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};

const std::vector<TEmbeddedFile>& RoomPageFiles();
