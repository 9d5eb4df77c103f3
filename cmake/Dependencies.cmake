# Every library comes from Debian's packages (scripts/install-deps).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(box2d REQUIRED)
find_package(Freetype REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
# ISA-L computes the frame check (libisal-dev).
find_path(ISAL_INCLUDE_DIR isa-l/crc64.h REQUIRED)
find_library(ISAL_LIBRARY NAMES isal REQUIRED)

add_library(fish_thirdparty INTERFACE)
target_include_directories(fish_thirdparty SYSTEM INTERFACE ${ASIO_INCLUDE_DIR} ${ISAL_INCLUDE_DIR})
target_compile_definitions(fish_thirdparty INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(fish_thirdparty INTERFACE
  Threads::Threads OpenSSL::SSL OpenSSL::Crypto CURL::libcurl SQLite::SQLite3
  nlohmann_json::nlohmann_json fmt::fmt box2d::box2d Freetype::Freetype
  SDL2::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER
  PkgConfig::LIBZIP PkgConfig::RE2 ${ISAL_LIBRARY})

if(FISH_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(FISH_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
