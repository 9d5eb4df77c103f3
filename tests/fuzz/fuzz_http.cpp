// What the client reads from its HTTP servers and their configured addresses: the HTTP DNS
// answer (plain, or enciphered as hex), and a server address text as the URL table takes it
// from the configuration. The first byte picks the form; nothing may throw or crash, and a
// host name the client enciphers must decipher back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "net/http/HttpDnsManager.h"
#include "net/http/URLManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fishfuzz::Host();
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string key = "fuzzkey1";  // the service's keys are eight characters
  switch (data[0] % 4) {
    case 0:
      (void)ZvLib::HttpDnsItem::ParseAnswer(rest, false);
      break;
    case 1: {
      // An enciphered answer: hex over the cipher, then the addresses with the time to live.
      if (auto plain = ZvLib::HttpDnsItem::Decrypt(key, rest))
        (void)ZvLib::HttpDnsItem::ParseAnswer(*plain, true);
      (void)ZvLib::HttpDnsItem::ParseAnswer(rest, true);
      break;
    }
    case 2: {
      auto hex = ZvLib::HttpDnsItem::Encrypt(key, rest);
      if (hex && ZvLib::HttpDnsItem::Decrypt(key, *hex) != rest) std::abort();
      break;
    }
    default: {
      ZvLib::UrlItem http("http://");
      http.InitServ(rest);
      (void)http.GetUrl();
      ZvLib::UrlItem https("https://");
      https.InitServ(rest, 443);
      (void)https.GetUrl();
      break;
    }
  }
  return 0;
}
