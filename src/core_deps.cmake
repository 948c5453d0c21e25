# Libraries qbx_core needs beyond the toolkit: libsodium protects the stored passwords.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(qbx_core PUBLIC PkgConfig::SODIUM)
