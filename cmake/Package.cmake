# The Debian package of the program: `cpack -G DEB` in a build directory packs what `cmake --install` puts
# under /usr. The dependencies come from the binary's shared libraries (dpkg-shlibdeps), not from a list.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME paxmere-kestrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Paxmere-Kestrin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "monitor and control BOINC core clients")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Paxmere-Kestrin developers <paxmere-kestrin@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS boinc-client)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION "Paxmere-Kestrin watches and steers the BOINC core clients that run
volunteer-computing work on this computer and on others, over the BOINC GUI
RPC protocol. Each connected host has a page of small panels: its status,
news, active tasks, file transfers, projects, usage and event log, from which
tasks, transfers and projects are suspended, resumed or aborted.")

include(CPack)
