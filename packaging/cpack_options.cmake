# Read by cpack for each generator. Without dpkg-shlibdeps CPack only warns and builds a
# package that depends on nothing, which would install and then fail to start.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(TWINBREAK_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NOT TWINBREAK_DPKG_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps not found: install dpkg-dev to build the Debian package")
    endif()
endif()
