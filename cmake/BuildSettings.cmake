# Values that the client shares with its servers and services. They are build settings with
# development values; a release build passes its own with -D. Never log them.
set(FISH_DEFAULT_CHECK_CODE "0x5A76A3C19E0B47D2" CACHE STRING "Frame integrity constant (64-bit)")
set(FISH_CONFIG_KEY "dev-config-key-0123456789abcdef!" CACHE STRING "Client configuration file key text")
set(FISH_CONFIG_IV "dev-config-iv-01" CACHE STRING "Client configuration file IV text")
set(FISH_SIGN_SUFFIX "devsignsuffix" CACHE STRING "Login signature suffix")
set(FISH_LOGOUT_TOKEN "D3vL0ggedOutTok1" CACHE STRING "Logged-out token for signed URLs (16 letters and digits)")
set(FISH_HTTPDNS_KEY "devdnsk1" CACHE STRING "HTTP DNS service key (8 characters)")
set(FISH_HTTPDNS_ACCOUNT "100" CACHE STRING "HTTP DNS account id")
set(FISH_PROFILE_SECRET "dev-profile-secret" CACHE STRING "Account profile password-digest secret")
set(FISH_PAY_REPORT_URL "https://pay-report.invalid/result" CACHE STRING "Base address of the web payment's result pages")

set(FISH_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/ZvBuildSettings.h.in ${FISH_GENERATED_DIR}/ZvBuildSettings.h @ONLY)
