// A member's phone as registration compares it: without blanks, dashes and a leading "+254", "254" or "0".
// One text for the index and the lookup, because SQLite reads an expression index only for the very same
// expression. A macro, so that it joins the literals around it at compile time.
#pragma once

#define ZEVARO_PHONE_DIGITS_SQL                                    \
  "CASE "                                                          \
  "WHEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 1, 4) = '+254' " \
  "THEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 5) "     \
  "WHEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 1, 3) = '254' " \
  "THEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 4) "     \
  "WHEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 1, 1) = '0' " \
  "THEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 2) "     \
  "ELSE REPLACE(REPLACE(phone, ' ', ''), '-', '') END"
