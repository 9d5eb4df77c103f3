// Preprocessor helpers for expanding the message catalogue (MessageTable.def).
#pragma once

// FISH_FOR_EACH(M, (a, b), (c, d), ...) expands to M(a, b) M(c, d) ...: up to 64 entries (each
// FISH_EXPAND1 level is one rescan); a longer list leaves unexpanded tokens and fails to compile.
#define FISH_PARENS ()
#define FISH_EXPAND(...) FISH_EXPAND3(FISH_EXPAND3(FISH_EXPAND3(FISH_EXPAND3(__VA_ARGS__))))
#define FISH_EXPAND3(...) FISH_EXPAND2(FISH_EXPAND2(FISH_EXPAND2(FISH_EXPAND2(__VA_ARGS__))))
#define FISH_EXPAND2(...) FISH_EXPAND1(FISH_EXPAND1(FISH_EXPAND1(FISH_EXPAND1(__VA_ARGS__))))
#define FISH_EXPAND1(...) __VA_ARGS__
#define FISH_FOR_EACH(macro, ...) __VA_OPT__(FISH_EXPAND(FISH_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define FISH_FOR_EACH_HELPER(macro, a1, ...) \
  macro a1 __VA_OPT__(FISH_FOR_EACH_AGAIN FISH_PARENS(macro, __VA_ARGS__))
#define FISH_FOR_EACH_AGAIN() FISH_FOR_EACH_HELPER
