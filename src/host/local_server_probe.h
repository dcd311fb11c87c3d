// Finding the local server from the outside, as a browser would: the port named in its address, and a wait
// until one of the sixteen ports from there answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// "http://" + host + ":" + port + "/".
std::string LocalUrl(const std::string& host, int port);

// The port of an address such as "http://127.0.0.1:19027/": the text after "://" (or all of it), then
// after the first ":", then before the first "/", trimmed. default_port when there is no ":" or the value
// is not a whole number from 1 to 65535.
std::uint16_t PortFromUrl(const std::string& url, std::uint16_t default_port);

using TPortProbe = std::function<bool(std::uint16_t port)>;

// Probes the url's port (19000 when it names none) and the fifteen after it, in order and wrapping at
// 65535, pass after pass with a 40 ms pause between passes, until one answers or the pauses add up to
// budget_ms. Returns LocalUrl(host, answering port), or url unchanged when none answered.
std::string WaitForLocalServer(const std::string& url, int budget_ms, const std::string& host,
                               const TPortProbe& probe);
// As above, probing with real connections to host.
std::string WaitForLocalServer(const std::string& url, int budget_ms, const std::string& host = "127.0.0.1");
