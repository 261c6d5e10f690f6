# SPDX-License-Identifier: MIT
# Runs at install time: the units and the settings name the prefix installed into (the package's
# /usr, or whatever --prefix says), and settings go to /etc for /usr, else under the prefix.
# Set before it: BRAINORY_SERVICES_SOURCE (this folder), BRAINORY_SERVICES_WORK (a scratch
# folder of the build), BRAINORY_BINDIR (relative bin folder).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(SETTINGS_DIR /etc/brainory)
else()
  set(SETTINGS_DIR ${CMAKE_INSTALL_PREFIX}/etc/brainory)
endif()
set(BINDIR ${CMAKE_INSTALL_PREFIX}/${BRAINORY_BINDIR})

# A folder of its own for each destination: a package and a plain install may run at once.
string(MD5 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(work ${BRAINORY_SERVICES_WORK}/${key})
foreach(unit brainory-relay.service brainory-relay@.service brainory-backend.service)
  configure_file(${BRAINORY_SERVICES_SOURCE}/${unit}.in ${work}/${unit} @ONLY)
  file(INSTALL DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/system TYPE FILE FILES ${work}/${unit})
endforeach()
file(INSTALL DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/sysusers.d TYPE FILE
  RENAME brainory.conf FILES ${BRAINORY_SERVICES_SOURCE}/brainory.sysusers)
file(INSTALL DESTINATION ${SETTINGS_DIR} TYPE FILE FILES ${BRAINORY_SERVICES_SOURCE}/relay.json)
# It may come to hold the database password: root's alone. A staged install (DESTDIR, as a
# package is made) ships it readable like every conffile, and the package's postinst restricts it.
if("$ENV{DESTDIR}" STREQUAL "")
  set(backend_settings_mode OWNER_READ OWNER_WRITE)
else()
  set(backend_settings_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
file(INSTALL DESTINATION ${SETTINGS_DIR} TYPE FILE PERMISSIONS ${backend_settings_mode}
  FILES ${BRAINORY_SERVICES_SOURCE}/backend.json)
