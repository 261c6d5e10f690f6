# SPDX-License-Identifier: MIT
# Where an install puts things, and the one fact programs need to find their data: the path of
# the data folder relative to the programs' folder. Both stay relative, so an installed tree can
# move (cmake --install --prefix, a package's root).
include(GNUInstallDirs)

set(BRAINORY_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/brainory)
file(RELATIVE_PATH BRAINORY_DATA_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${BRAINORY_INSTALL_DATADIR})
# Debian's place for the programs of games; the game finds its data from there the same way.
set(BRAINORY_INSTALL_GAMESDIR games)
file(RELATIVE_PATH data_from_games /prefix/${BRAINORY_INSTALL_GAMESDIR} /prefix/${BRAINORY_INSTALL_DATADIR})
if(NOT data_from_games STREQUAL BRAINORY_DATA_FROM_PROGRAM)
  message(FATAL_ERROR "the data folder must lie as far from ${BRAINORY_INSTALL_GAMESDIR} as from ${CMAKE_INSTALL_BINDIR}")
endif()
