// fishclientconfig: writes the client's enciphered configuration file from a JSON text, with
// this build's key and vector.
//
//   fishclientconfig OUTPUT [INPUT]
//
// INPUT is a file holding one JSON object (omitted or "-": standard input). OUTPUT is the file
// to write, normally <package>/assets/h1qy14nq287c5cwk422c6v; it is replaced whole (written
// beside it, then renamed), so a reader never sees half a file. Each member whose value is a
// one-element array is one configuration value, for example
//   {"GameServer":["127.0.0.1"],"GameServerPorts":["18081"],"debug":[true]}
// Exit status: 0 written; 2 the input is not a JSON object, or the arguments are wrong;
// 1 a file could not be read or written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/client/ClientConfigFile.h"

namespace {

constexpr int kWritten = 0;
constexpr int kIoError = 1;
constexpr int kRefused = 2;

int Usage() {
  std::cerr << "usage: fishclientconfig OUTPUT [INPUT]\n"
               "  writes the enciphered client configuration from the JSON object in INPUT\n"
               "  (omitted or \"-\": standard input) to OUTPUT\n";
  return kRefused;
}

bool ReadAll(std::istream& in, std::string& out) {
  std::ostringstream buf;
  buf << in.rdbuf();
  out = buf.str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return Usage();
  std::string output = argv[1];
  if (output.empty() || output == "-h" || output == "--help") return Usage();
  std::string input = argc == 3 ? argv[2] : "-";

  std::string text;
  if (input == "-") {
    if (!ReadAll(std::cin, text)) {
      std::cerr << "fishclientconfig: cannot read standard input\n";
      return kIoError;
    }
  } else {
    std::ifstream file(input, std::ios::binary);
    if (!file || !ReadAll(file, text)) {
      std::cerr << "fishclientconfig: cannot read " << input << "\n";
      return kIoError;
    }
  }

  ClientConfigFile::Written written = ClientConfigFile::Encipher(text);
  if (!written.ok) {
    std::cerr << "fishclientconfig: " << (input == "-" ? std::string("standard input") : input) << ": "
              << written.error << "; nothing written\n";
    return kRefused;
  }

  namespace fs = std::filesystem;
  fs::path target(output);
  fs::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << written.text;
    out.close();
    if (!out) {
      std::cerr << "fishclientconfig: cannot write " << temp.string() << "\n";
      std::error_code ignored;
      fs::remove(temp, ignored);
      return kIoError;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    std::cerr << "fishclientconfig: cannot replace " << output << ": " << ec.message() << "\n";
    fs::remove(temp, ec);
    return kIoError;
  }
  return kWritten;
}
