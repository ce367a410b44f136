# Installs pegelrechner-cli into a fresh folder, moves that folder, and checks that the moved
# program still finds its drawing module and writes a picture.
# Arguments: -DBAUORDNER=<build folder> -DZIEL=<scratch folder>
file(REMOVE_RECURSE "${ZIEL}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DCMAKE_INSTALL_PREFIX=${ZIEL}/erst -P "${BAUORDNER}/cli/cmake_install.cmake"
    RESULT_VARIABLE ergebnis OUTPUT_QUIET)
if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "Installation gescheitert: ${ergebnis}")
endif()
file(RENAME "${ZIEL}/erst" "${ZIEL}/verschoben")
execute_process(COMMAND "${ZIEL}/verschoben/bin/pegelrechner-cli" --csv --plot "${ZIEL}/bild.png"
    WORKING_DIRECTORY "${ZIEL}" RESULT_VARIABLE ergebnis OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler)
if(NOT ergebnis EQUAL 0 OR NOT EXISTS "${ZIEL}/bild.png")
    message(FATAL_ERROR "Das installierte Programm zeichnet nicht: ${ergebnis} ${fehler}")
endif()
file(READ "${ZIEL}/bild.png" kopf LIMIT 8 HEX)
if(NOT kopf STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "Kein PNG: ${kopf}")
endif()
file(REMOVE_RECURSE "${ZIEL}")
