# Install rules: the two shared libraries, the public header, the platform
# headers a host passes handles with, a CMake package and a pkg-config file.
#   <prefix>/lib/libpelorin.so.<major>           (RUNPATH $ORIGIN)
#   <prefix>/lib/libpelorin_platform.so.<major>
#   <prefix>/include/pelorin/pelorin.h
#   <prefix>/include/pelorin/platform/{plxtypes,plxwin,ddraw7,quennet}/
#   <prefix>/lib/cmake/Pelorin/                   find_package(Pelorin)
#   <prefix>/lib/pkgconfig/pelorin.pc
include(CMakePackageConfigHelpers)

set(PELORIN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pelorin)

install(TARGETS pelorin pelorin_platform EXPORT PelorinTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/pelorin/pelorin.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pelorin)
# The lock service is the component's own business and the test controls are
# for tests: neither is a host's.
foreach(_service plxtypes plxwin ddraw7 quennet)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/${_service}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pelorin/platform)
endforeach()

install(EXPORT PelorinTargets NAMESPACE Pelorin:: DESTINATION ${PELORIN_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PelorinConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PelorinConfig.cmake
  INSTALL_DESTINATION ${PELORIN_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PelorinConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PelorinConfig.cmake ${PROJECT_BINARY_DIR}/PelorinConfigVersion.cmake
  DESTINATION ${PELORIN_INSTALL_CMAKEDIR})

# Relative to where it lands, so the tree may be installed under any prefix.
file(RELATIVE_PATH PELORIN_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" PELORIN_PC_TO_PREFIX "${PELORIN_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/pelorin.pc.in ${PROJECT_BINARY_DIR}/pelorin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pelorin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
