// Texts for the log lines of the network side: an error's full text (its kind and details) and
// its bare message.
#pragma once

#include <exception>
#include <string>
#include <system_error>

namespace ZvLib {

// "message [category:value]"
std::string ErrorFullText(const std::error_code& ec);
// "type: what"
std::string ExceptionFullText(const std::exception& e);

}  // namespace ZvLib
