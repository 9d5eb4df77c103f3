add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports false positives in coroutine frames and std::variant.
  add_compile_options(-Wno-maybe-uninitialized)
endif()
