# Optimised builds are hardened as Debian hardens its packages: stack protector, fortified libc
# calls, control-flow protection, full RELRO with immediate binding, and a position-independent
# program. Where dpkg-buildflags is installed the flags are the release's own, so that each
# Debian release gets the fortify level and the features its packages have; elsewhere they are
# Debian 12's. None of them changes floating point, so the game plays the same as unhardened.
#
# Sanitizer builds stay as they are: they are never shipped, and fortified calls would hide
# overflows from AddressSanitizer. Debug builds do not optimise, which fortification needs.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

if(TWINBREAK_SANITIZE)
    return()
endif()

find_program(TWINBREAK_DPKG_BUILDFLAGS dpkg-buildflags)
if(TWINBREAK_DPKG_BUILDFLAGS)
    set(twinbreak_dpkg_flags)
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${TWINBREAK_DPKG_BUILDFLAGS} --get ${kind}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(APPEND twinbreak_dpkg_flags ${flags})
    endforeach()
    # The build type chooses optimisation and debug information, and the prefix maps that
    # dpkg-buildflags derives from the current folder are set, for both trees, at the top.
    list(FILTER twinbreak_dpkg_flags EXCLUDE REGEX "^-(O|g)|prefix-map=")
    set(TWINBREAK_HARDENING_FLAGS ${twinbreak_dpkg_flags})
else()
    set(TWINBREAK_HARDENING_FLAGS -Wdate-time -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                                  -Werror=format-security -Wl,-z,relro -Wl,-z,now)
endif()
# Debian 12's dpkg-buildflags has no control-flow protection, Debian 13's has it on amd64. It
# leaves PIE to the compiler, whose default it is on Debian; it is asked for here all the same,
# as Debian's compilers do it: -fPIE for every object, not CMake's -fPIC for libraries, which
# would let the game's calls be interposed and keep them from being inlined.
list(APPEND TWINBREAK_HARDENING_FLAGS -fcf-protection -fPIE -pie)
list(REMOVE_DUPLICATES TWINBREAK_HARDENING_FLAGS)

# Each flag is checked against the compiler, with the ones before it (-Werror=format-security
# needs -Wformat), so that clang and cross compilers take the ones they know: -fcf-protection,
# for one, exists only on x86.
set(twinbreak_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
set(CMAKE_REQUIRED_QUIET ON)
foreach(flag IN LISTS TWINBREAK_HARDENING_FLAGS)
    string(MAKE_C_IDENTIFIER "TWINBREAK_HAS${flag}" known)
    if(flag MATCHES "^-(Wl,|pie$)")
        check_linker_flag(CXX "${flag}" ${known})
        set(add add_link_options)
    elseif(flag MATCHES "^-[DU]")
        set(${known} ON)
        set(add add_compile_options)
    else()
        check_cxx_compiler_flag("${flag}" ${known})
        set(add add_compile_options)
    endif()
    if(${known})
        cmake_language(CALL ${add} "$<${twinbreak_optimised}:${flag}>")
        string(APPEND CMAKE_REQUIRED_FLAGS " ${flag}")
    endif()
endforeach()
message(STATUS "Optimised builds are hardened with:${CMAKE_REQUIRED_FLAGS}")
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)
