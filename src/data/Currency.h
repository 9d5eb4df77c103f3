// The four currencies: their names, icons and the test whether the player owns enough.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Currency {
 public:
  enum class CurrencyType : std::int32_t { Unknown = 0, Diamond = 1, Coin = 2, Ticket = 3, Trumpet = 4 };

  static constexpr const char* kAtlas = "Atlas/Common/Common2";

  explicit Currency(std::uint32_t uintType) : Currency(static_cast<CurrencyType>(uintType)) {}
  explicit Currency(CurrencyType enumType);

  static std::shared_ptr<Currency> getCurrency(CurrencyType type) { return std::make_shared<Currency>(type); }
  static std::shared_ptr<Currency> getCurrency(std::uint32_t type) { return std::make_shared<Currency>(type); }
  // Whether the player's balance of that currency covers count; for any other type, whether
  // count is 0.
  static bool isEnough(CurrencyType type, std::uint32_t count);

  CurrencyType type = CurrencyType::Unknown;
  std::string name;
  std::string resImage;
  std::string atlas = kAtlas;
};

class CurrencyData {
 public:
  std::shared_ptr<Currency> currency;
  std::int32_t num = 0;

  bool IsEnough() const;
  // The text shown when the player lacks this currency; empty for the others.
  std::string GetNotEnoughMsg() const;
};
