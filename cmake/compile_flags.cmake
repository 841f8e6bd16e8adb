# Flags every build of Kelbast gets: hardening, sanitizers when asked, and paths kept out of the programs.

# Hardened as Debian builds its packages, in every build: position-independent programs, stack protection,
# stack-clash and control-flow protection, read-only relocations bound at start.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection)
add_link_options(-Wl,-z,relro,-z,now)

# The sanitizers, one set for the whole tree: the fuzzing tree adds libFuzzer's coverage to everything
# and links libFuzzer's main into the fuzz targets alone (tests/fuzz).
if(KELBAST_BUILD_FUZZERS)
  set(sanitizers fuzzer-no-link,address,undefined)
elseif(KELBAST_SANITIZE)
  set(sanitizers address,undefined)
endif()
if(DEFINED sanitizers)
  add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all)
else()
  # The checked libc calls work only on optimised code and not beside the sanitizers' own interceptors.
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE$<SEMICOLON>-D_FORTIFY_SOURCE=2>)
endif()

# No path of the machine that built it goes into a program (file names in debug information, __FILE__),
# so that builds in two checkouts are the same bytes; the build tree is mapped last as it may lie inside
# the source tree.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

# Installed directories get the same permissions whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
