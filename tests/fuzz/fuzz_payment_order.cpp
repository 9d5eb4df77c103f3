// The payment order as the recharge server answers it: "Result", "orderid", "Wareid" and the
// "extend" object with the sign, the web address and the kind of order. Nothing may throw or
// crash; a refused order must name a message, and an accepted one must have its order id.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/payment/Tuzi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fishfuzz::Host();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ZvLib::TuziItem order;
  std::int32_t key = 0;
  const bool ok = order.parseOrderid(text, key);
  if (!ok && key == 0) std::abort();
  if (ok && order.orderid.empty()) std::abort();
  if (order.isWebMode && order.webUrl.empty()) std::abort();
  return 0;
}
