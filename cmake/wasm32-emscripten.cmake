# WebAssembly with Debian's emscripten. The test programs run under node.
find_program(PEGEL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PEGEL_NODE})
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Emscripten's optimizer needs node's acorn package when it links; Debian installs it (node-acorn)
# outside node's own search path.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# The program reports its failures as C++ exceptions; emscripten catches none unless asked to.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fexceptions)
