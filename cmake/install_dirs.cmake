# Where an install puts things, and the one fact programs need to find their data: the path of
# the data folder relative to the programs' folder. Both stay relative, so an installed tree can
# move (cmake --install --prefix, a package's root).
include(GNUInstallDirs)

set(BRAINORY_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/brainory)
file(RELATIVE_PATH BRAINORY_DATA_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${BRAINORY_INSTALL_DATADIR})
