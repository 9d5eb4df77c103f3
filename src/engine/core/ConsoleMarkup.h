// How the console's echo shows the colour markup of a line: as terminal colours or plain.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text as the echo writes it: each colour of the markup as a terminal colour sequence
// (`colours`), or the tags dropped and their text kept. Text that is not a well-formed tag
// stays as it is, as the rich text leaves it.
std::string RenderConsoleMarkup(std::string_view text, bool colours);
// Whether the echo to `fd` shows colours: a terminal, and NO_COLOR unset or empty.
bool ConsoleStreamTakesColours(int fd);

}  // namespace engine
