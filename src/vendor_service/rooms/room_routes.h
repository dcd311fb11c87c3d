// The relay's routes: the club's push, and the phone page's room and queue.
#pragma once

#include "vendor_service/http/vendor_router.h"
#include "vendor_service/rooms/room_store.h"

void AddRoomRoutes(TVendorRouter& router, TRoomStore& rooms);
