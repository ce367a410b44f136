# The settings every library of the program gives itself, called in the library's own CMakeLists:
# - With the window (PEGEL_FENSTER), the modules the programs load on demand (the chart window, the
#   drawing module of pegelrechner-cli) take the libraries in, so they are built position-independent;
#   -fno-semantic-interposition keeps the calls inside a library direct and inlinable all the same.
#   WebAssembly has no shared libraries and its compiler refuses that option.
# - For `make fuzz` (PEGEL_FUZZ) each library is instrumented for libFuzzer's coverage and built with
#   the sanitizers, so that the fuzz targets see into it.
if(PEGEL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "libFuzzer needs clang: CXX=clang++")
endif()
set(PEGEL_FUZZ_SANITIZER -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

function(pegel_bibliothek ziel)
    if(PEGEL_FENSTER)
        set_target_properties(${ziel} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        if(NOT EMSCRIPTEN)
            target_compile_options(${ziel} PRIVATE -fno-semantic-interposition)
        endif()
    endif()
    if(PEGEL_FUZZ)
        target_compile_options(${ziel} PRIVATE -fsanitize=fuzzer-no-link ${PEGEL_FUZZ_SANITIZER})
    endif()
endfunction()
