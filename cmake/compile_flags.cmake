# Flags every build of Kelbast gets: hardening, sanitizers when asked, and paths kept out of the programs.

# Hardened as Debian builds its packages, in every build: position-independent programs, stack protection,
# stack-clash protection, control-flow protection (x86's) or branch protection (aarch64's), read-only
# relocations bound at start, checked libc calls. Each of these is a default: where the builder's own flags
# (a distribution's CXXFLAGS, CPPFLAGS and LDFLAGS, or CMAKE_CXX_FLAGS) already choose a setting of its
# kind, theirs stands unchanged, as the project's flags would otherwise come after theirs on the command
# line and win. Each is asked of the compiler or linker first, as a processor's compiler rejects the other
# processors' protection flags.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(builder_compile_flags " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ")
set(builder_link_flags " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${build_type}} ")
# Adds a compile option unless the builder's flags match PATTERN, the option's kind, or the compiler
# rejects it. An option the compiler only warns of counts as rejected: clang for x86 takes aarch64's
# branch protection with a warning that it goes unused, which warnings as errors then stop on.
function(kelbast_default_compile_option pattern option)
  if(NOT builder_compile_flags MATCHES "${pattern}")
    string(MAKE_C_IDENTIFIER "KELBAST_COMPILER_HAS${option}" known)
    set(CMAKE_REQUIRED_FLAGS -Werror)
    check_cxx_compiler_flag(${option} ${known})
    if(${known})
      add_compile_options(${option})
    endif()
  endif()
endfunction()
function(kelbast_default_link_option pattern option)
  if(NOT builder_link_flags MATCHES "${pattern}")
    string(MAKE_C_IDENTIFIER "KELBAST_LINKER_HAS${option}" known)
    check_linker_flag(CXX ${option} ${known})
    if(${known})
      add_link_options(${option})
    endif()
  endif()
endfunction()
kelbast_default_compile_option(" -f(no-)?stack-protector" -fstack-protector-strong)
kelbast_default_compile_option(" -f(no-)?stack-clash-protection" -fstack-clash-protection)
kelbast_default_compile_option(" -f(no-)?cf-protection" -fcf-protection)
kelbast_default_compile_option(" -mbranch-protection=" -mbranch-protection=standard)
kelbast_default_link_option("-z[ ,]?(no)?relro" -Wl,-z,relro)
kelbast_default_link_option("-z[ ,]?(now|lazy)" -Wl,-z,now)

# The sanitizers, one set for the whole tree: the fuzzing tree adds libFuzzer's coverage to everything
# and links libFuzzer's main into the fuzz targets alone (tests/fuzz). A floating-point number too large
# for the integer it is converted to is undefined too, and g++ checks it only when asked by name.
if(KELBAST_BUILD_FUZZERS)
  set(sanitizers fuzzer-no-link,address,undefined,float-cast-overflow)
elseif(KELBAST_SANITIZE)
  set(sanitizers address,undefined,float-cast-overflow)
endif()
if(DEFINED sanitizers)
  add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all)
elseif(NOT builder_compile_flags MATCHES "_FORTIFY_SOURCE")
  # The checked libc calls work only on optimised code and not beside the sanitizers' own interceptors.
  # A compiler that checks them by default (Ubuntu's) keeps its own level.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -O2)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("#ifdef _FORTIFY_SOURCE\n#error\n#endif\nint main() {}"
                            KELBAST_COMPILER_LEAVES_FORTIFY_OFF)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_QUIET)
  if(KELBAST_COMPILER_LEAVES_FORTIFY_OFF)
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  endif()
endif()

# No path of the machine that built it goes into a program (file names in debug information, __FILE__),
# so that builds in two checkouts are the same bytes; the build tree is mapped last as it may lie inside
# the source tree. A builder that maps paths itself (Debian's maps the source tree to ".") knows where its
# debug sources go, and its maps stand alone: the project's would make the file names relative while the
# compilation directory stays the builder's.
if(NOT builder_compile_flags MATCHES " -f(file|debug|macro)-prefix-map=")
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()

# Installed directories get the same permissions whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
