# cmake -DTABLE=<CommandTable.txt> -DHEADER=<PCmdId.h> -DSOURCE=<CommandNameTable.cpp> -P this file
# Turns the checked-in command table into the PCmdId enumeration and the id-to-name rows. A row
# that is malformed, or repeats an id or a name, stops the build: a silent duplicate would give
# two commands one control name.

cmake_minimum_required(VERSION 3.21)

file(STRINGS "${TABLE}" lines)
set(enumerators "")
set(rows "")
set(seen_ids "")
set(seen_names "")
set(line_number 0)
foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    if(NOT line MATCHES "^([0-9]+)[ \t]+([A-Za-z][A-Za-z0-9]*)$")
        message(FATAL_ERROR "${TABLE}:${line_number}: expected \"<id> <name>\", got \"${line}\"")
    endif()
    set(id "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(id IN_LIST seen_ids)
        message(FATAL_ERROR "${TABLE}:${line_number}: id ${id} is listed twice")
    endif()
    if(name IN_LIST seen_names)
        message(FATAL_ERROR "${TABLE}:${line_number}: name ${name} is listed twice")
    endif()
    list(APPEND seen_ids "${id}")
    list(APPEND seen_names "${name}")
    string(APPEND enumerators "    PCmd${name} = ${id},\n")
    string(APPEND rows "    {${id}, \"${name}\"},\n")
endforeach()

set(notice "// Generated at build time from foundation/core/CommandTable.txt; edit the table instead.")

file(WRITE "${HEADER}.tmp" "#pragma once\n\n${notice}\n\nenum PCmdId : int {\n${enumerators}};\n")
file(WRITE "${SOURCE}.tmp"
     "${notice}\n\n#include \"foundation/core/CommandNameTable.h\"\n\n"
     "const CommandNameEntry kCommandNameTable[] = {\n${rows}};\n\n"
     "const int kCommandNameCount = int(sizeof(kCommandNameTable) / sizeof(kCommandNameTable[0]));\n")
# Rewriting unchanged outputs would recompile every user of PCmdId.h on each table touch.
file(COPY_FILE "${HEADER}.tmp" "${HEADER}" ONLY_IF_DIFFERENT)
file(COPY_FILE "${SOURCE}.tmp" "${SOURCE}" ONLY_IF_DIFFERENT)
file(REMOVE "${HEADER}.tmp" "${SOURCE}.tmp")
