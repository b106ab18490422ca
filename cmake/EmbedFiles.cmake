# Writes OUTPUT, a header holding each of the files INPUTS (a list separated by "|") as an array of bytes
# named by NAMES (same order), and the table NAME_TABLE of them all. Run with cmake -P.
string(REPLACE "|" ";" inputs "${INPUTS}")
string(REPLACE "|" ";" names "${NAMES}")
set(text "// Generated at build time from ${SOURCE}; do not edit.\n#pragma once\n\n#include <cstddef>\n\n")
set(table "")
foreach(input name IN ZIP_LISTS inputs names)
    file(READ "${input}" bytes HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
                         "\\1\n    " bytes "${bytes}")
    string(APPEND text "static const unsigned char ${name}[] = {\n    ${bytes}\n};\n")
    string(APPEND table "    {${name}, sizeof ${name}},\n")
endforeach()
string(APPEND text "\nstatic const struct\n{\n    const unsigned char* data;\n    std::size_t size;\n} ${NAME_TABLE}[] = {\n"
       "${table}};\n")
file(WRITE "${OUTPUT}" "${text}")
