/*
 * Gives each currency type its display name and icon, and tests amounts against the balances held
 * by DataUser. CurrencyData pairs a shared Currency with an amount and hands its test to
 * Currency::isEnough, which picks the balance by type.
 */
#include "data/Currency.h"

#include "config/LanguageManager.h"
#include "data/DataUser.h"

using ZvLib::LanguageManager;

// A type without a case keeps an empty name and icon; Trumpet sets a literal name and leaves the
// icon empty.
Currency::Currency(CurrencyType enumType) : type(enumType) {
  switch (enumType) {
    case CurrencyType::Diamond:
      name = LanguageManager::getValue(122009);
      resImage = "Icon_Diamonds";
      break;
    case CurrencyType::Coin:
      name = LanguageManager::getValue(122008);
      resImage = "Icon_Gold";
      break;
    case CurrencyType::Ticket:
      name = LanguageManager::getValue(130045);
      resImage = "Icon_Lottery";
      break;
    case CurrencyType::Trumpet:
      name = "喇叭";
      break;
    default:
      break;
  }
}

bool Currency::isEnough(CurrencyType type, std::uint32_t count) {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  switch (type) {
    case CurrencyType::Diamond: return user->diamond() >= count;
    case CurrencyType::Coin: return user->coin() >= static_cast<std::int64_t>(count);
    case CurrencyType::Ticket: return user->lottery() >= count;
    case CurrencyType::Trumpet: return user->trumpetCount() >= count;
    default: return count == 0;
  }
}

bool CurrencyData::IsEnough() const {
  // Without a currency just 0 is covered, so here even -1 fails.
  if (!currency) return num == 0;
  // A negative amount is always covered.
  return num < 0 || Currency::isEnough(currency->type, static_cast<std::uint32_t>(num));
}

std::string CurrencyData::GetNotEnoughMsg() const {
  if (!currency) return {};
  switch (currency->type) {
    case Currency::CurrencyType::Diamond: return LanguageManager::getValue(130294);
    case Currency::CurrencyType::Coin: return LanguageManager::getValue(130318);
    case Currency::CurrencyType::Ticket: return LanguageManager::getValue(130296);
    default: return {};
  }
}
