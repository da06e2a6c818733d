// velmor-web's server: the login, the trainer page and its WebSocket, the
// teacher's page and the served files, on one address.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

struct ServerConfig {
    std::string classDir;
    std::string address = "127.0.0.1";
    unsigned short port = 8080;
    // The trainer and the switches of the installation.
    std::string trainer;
    std::vector<std::string> trainerArgs;
    // Where the trainer's help viewer is found.
    std::string trainerPath;
    std::string report;
    // The page's scripts, styles and fonts.
    std::string filesDir;
    size_t maxSessions = 60;
    std::chrono::minutes idle{30};
    // Behind a TLS proxy on this machine: cookies only over TLS, and the
    // browser's address from the proxy's X-Forwarded-For.
    bool proxied = false;
};

// Serves until the process is ended; false with error when the address
// cannot be taken or a served file is missing.
bool RunServer(const ServerConfig &config, std::string &error);
