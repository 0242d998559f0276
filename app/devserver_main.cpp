// tavrin-devserver HOST PORT STATE_FILE SETTING_FILE: the server that `tavrin devserver` hands over
// to once it has read its command line. It is a program of its own so the game never loads the HTTP
// server library, nor the TLS and compression libraries under it.
#include <charconv>
#include <iostream>
#include <string_view>

#include "app/devserver.h"
#include "app/options.h"

int main(int argc, char** argv) {
  int port = -1;
  const std::string_view portText = argc == 5 ? argv[2] : "";
  const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  if (argc != 5 || ec != std::errc{} || end != portText.data() + portText.size() || port < 0 || port > 65535) {
    std::cerr << "usage: tavrin-devserver HOST PORT STATE_FILE SETTING_FILE (run it as: tavrin devserver)\n";
    return tavrin::app::kExitUsage;
  }
  return tavrin::app::RunDevServer(argv[1], port, argv[3], argv[4]);
}
