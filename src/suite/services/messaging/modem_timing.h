// How long a GSM modem send waits between its AT steps, and at most per number. The waits give the modem
// time to switch to text mode, to prompt for the text, and to hand the message to the network.
#pragma once

struct TModemTiming {
  int text_mode_wait_ms = 300;   // after AT+CMGF=1
  int number_wait_ms = 350;      // after AT+CMGS="<number>"
  int message_wait_ms = 1500;    // after the text and Ctrl-Z, before reading the answer
  int write_limit_ms = 3000;     // each write
  int attempt_limit_ms = 9000;   // one number, from opening the port to closing it
};
