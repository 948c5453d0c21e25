# Libraries qbx_core needs beyond the toolkit: libsodium protects the stored passwords,
# libcurl fetches the update document.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
find_package(CURL REQUIRED)
target_link_libraries(qbx_core PUBLIC PkgConfig::SODIUM CURL::libcurl)
