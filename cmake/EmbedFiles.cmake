# Run as a script (cmake -P) by the build: writes OUTPUT, a C++ source that
# holds each form file (*.dfm) of DIR as bytes, found by its file name through
# EmbeddedFile(name) (declared in saver/EmbeddedFiles.h).
#
#   cmake -DOUTPUT=out.cpp -DDIR=forms -P EmbedFiles.cmake
file(GLOB FILES ${DIR}/*.dfm)
list(SORT FILES)
set(body "// Written by the build from the files in forms/; do not edit.\n")
string(APPEND body "#include \"saver/EmbeddedFiles.h\"\n\n#include <array>\n\nnamespace {\n")
set(table "")
set(index 0)
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  # One line of 16 characters at a time keeps the source readable for tools.
  string(REPEAT "'[^']+'," 16 sixteen)
  string(REGEX REPLACE "(${sixteen})" "\\1\n" bytes "${bytes}")
  string(APPEND body "const char file${index}[${size} + 1] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${name}\", std::string_view(file${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "struct Entry {\n    std::string_view Name;\n    std::string_view Bytes;\n};\n")
string(APPEND body "const std::array<Entry, ${index}> files = {{\n${table}}};\n} // namespace\n\n")
string(APPEND body "std::string_view EmbeddedFile(std::string_view name)\n{\n")
string(APPEND body "    for (const Entry& e : files)\n        if (e.Name == name)\n            return e.Bytes;\n")
string(APPEND body "    return {};\n}\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
