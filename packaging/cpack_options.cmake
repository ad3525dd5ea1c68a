# Read by cpack for each generator. Without dpkg-shlibdeps CPack only warns and builds a
# package that depends on nothing, which would install and then fail to start.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(TWINBREAK_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NOT TWINBREAK_DPKG_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps not found: install dpkg-dev to build the Debian package")
    endif()
endif()

# CPack stamps the package's files and archives with SOURCE_DATE_EPOCH when it is set: the time
# of the commit the build was configured from, unless the caller chose one.
if(CPACK_TWINBREAK_SOURCE_DATE_EPOCH AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TWINBREAK_SOURCE_DATE_EPOCH})
endif()
