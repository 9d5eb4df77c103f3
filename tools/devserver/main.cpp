// fishdevserver: the game server, update server and HTTP services for running and testing the
// client on this machine. Loopback only.
//
//   fishdevserver [--config FILE] [--data DIR] [--print-ports] [--ports-file FILE]
//     --config FILE      JSON configuration (every member optional; see DevConfig.h)
//     --data DIR         data folder (accounts database); overrides the configuration's data_dir
//     --print-ports      writes "game=N update=N http=N https=N" on standard output once bound
//     --ports-file FILE  writes the same line to FILE (written aside and renamed, so a reader
//                        never sees half a line)
//   Stops cleanly on SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "devserver/DevServer.h"

namespace {

int Usage() {
  std::cerr << "usage: fishdevserver [--config FILE] [--data DIR] [--print-ports] [--ports-file FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string configPath, dataDir, portsFile;
  bool printPorts = false;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    const auto next = [&]() -> const char* { return k + 1 < argc ? argv[++k] : nullptr; };
    if (arg == "--config") {
      const char* v = next();
      if (!v) return Usage();
      configPath = v;
    } else if (arg == "--data") {
      const char* v = next();
      if (!v) return Usage();
      dataDir = v;
    } else if (arg == "--ports-file") {
      const char* v = next();
      if (!v) return Usage();
      portsFile = v;
    } else if (arg == "--print-ports") {
      printPorts = true;
    } else {
      return Usage();
    }
  }

  // Block the stop signals before any thread starts, so that only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    devserver::DevConfig config =
        configPath.empty() ? devserver::DevConfig{} : devserver::LoadDevConfig(configPath);
    if (!dataDir.empty()) config.dataDir = dataDir;
    devserver::DevServer server(config);
    server.Start();
    const std::string line = devserver::DevServer::PortsLine(server.ports());
    if (printPorts) std::cout << line << std::endl;
    if (!portsFile.empty()) {
      const std::string temp = portsFile + ".tmp";
      {
        std::ofstream out(temp, std::ios::trunc);
        out << line << "\n";
        if (!out) throw std::runtime_error("cannot write " + temp);
      }
      std::filesystem::rename(temp, portsFile);
    }
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::cout << "fishdevserver: signal " << signal << ", stopping" << std::endl;
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "fishdevserver: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
