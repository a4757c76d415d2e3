# Install rules: the shared library with its SONAME links, the public
# header, a CMake package (pgorient::pgorient) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PGORIENT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pgorient)
set(PGORIENT_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS pgorient EXPORT pgorientTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/include/pgorient/pgorient.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pgorient COMPONENT Development)

install(EXPORT pgorientTargets NAMESPACE pgorient::
  DESTINATION ${PGORIENT_CMAKE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pgorientConfig.cmake.in
  ${PROJECT_BINARY_DIR}/pgorientConfig.cmake INSTALL_DESTINATION ${PGORIENT_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pgorientConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pgorientConfig.cmake
  ${PROJECT_BINARY_DIR}/pgorientConfigVersion.cmake
  DESTINATION ${PGORIENT_CMAKE_DIR} COMPONENT Development)

# The .pc file finds its prefix from its own place, so an install moved with
# `cmake --install --prefix` elsewhere still describes itself.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(PGORIENT_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH PGORIENT_PC_UP /prefix/${PGORIENT_PKGCONFIG_DIR} /prefix)
  string(REGEX REPLACE "/+$" "" PGORIENT_PC_UP "${PGORIENT_PC_UP}")
  set(PGORIENT_PC_PREFIX "\${pcfiledir}/${PGORIENT_PC_UP}")
endif()
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(PGORIENT_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(PGORIENT_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/pgorient.pc.in ${PROJECT_BINARY_DIR}/pgorient.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pgorient.pc
  DESTINATION ${PGORIENT_PKGCONFIG_DIR} COMPONENT Development)
