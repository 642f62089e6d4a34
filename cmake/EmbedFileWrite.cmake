# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -P EmbedFileWrite.cmake (see EmbedFile.cmake)
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n\nnamespace starchart {\n"
     "extern const char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_size;\n"
     "const char ${SYMBOL}[] = {\n${bytes}'\\0'};\nconst std::size_t ${SYMBOL}_size = ${size};\n}  // namespace starchart\n")
