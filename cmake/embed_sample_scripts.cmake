# Writes the C++ source that holds the sample document scripts, so that the program carries them
# without a second copy in the tree: run as
#   cmake -DFOLDER=<resources/scripts> -DOUT=<file.cpp> -P embed_sample_scripts.cmake
# Each script becomes an array of its bytes, whatever characters it holds.
file(GLOB names RELATIVE ${FOLDER} ${FOLDER}/*.lua)
list(SORT names)
set(arrays "")
set(table "")
set(index 0)
foreach(name IN LISTS names)
  file(READ ${FOLDER}/${name} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1', " bytes "${hex}")
  string(APPEND arrays "const char kScript${index}[] = {${bytes}0};\n")
  string(APPEND table "    {\"${name}\", kScript${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.new "// Made from resources/scripts/ by cmake/embed_sample_scripts.cmake.\n"
  "#include \"script/sample_scripts.h\"\n\nnamespace tavu {\n\nnamespace {\n\n${arrays}\n}  // namespace\n\n"
  "const TSampleScript kSampleScripts[] = {\n${table}};\n\nconst int32_t kSampleScriptCount = ${index};\n\n"
  "}  // namespace tavu\n")
# An unchanged source keeps its time, so nothing is compiled again.
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
