# Read by cpack for each generator. Without dpkg-shlibdeps CPack only warns and builds a
# package that depends on nothing, which would install and then fail to start.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(TWINBREAK_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NOT TWINBREAK_DPKG_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps not found: install dpkg-dev to build the Debian package")
    endif()
    # The package's folders and the headers of its archives take their modes from the umask.
    # Under any other than 022 the bytes would differ, and the folders could be unreadable to
    # the players, so the package is built under 022 or not at all.
    execute_process(COMMAND sh -c umask OUTPUT_VARIABLE umask OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT umask MATCHES "^0*22$")
        message(FATAL_ERROR "cpack runs under umask ${umask}: build the Debian package under umask 022, "
                            "for example (umask 022 && cpack -G DEB)")
    endif()
endif()

# CPack stamps the package's files and archives with SOURCE_DATE_EPOCH when it is set: the time
# of the commit the build was configured from, unless the caller chose one.
if(CPACK_TWINBREAK_SOURCE_DATE_EPOCH AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TWINBREAK_SOURCE_DATE_EPOCH})
endif()
