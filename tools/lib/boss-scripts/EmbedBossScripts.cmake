# cmake -DSOURCE_DIR=... -DOUTPUT=... -P EmbedBossScripts.cmake
# Writes every *.txt of SOURCE_DIR, in name order, as a byte array of the
# table declared in tools/lib/scripts/BossScriptTexts.h.
file(GLOB sources ${SOURCE_DIR}/*.txt)
list(SORT sources)
set(arrays "")
set(rows "")
set(index 0)
foreach(source ${sources})
  get_filename_component(name ${source} NAME)
  file(READ ${source} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f])" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char kText${index}[] = {\n${bytes}0};\n")
  string(APPEND rows "    {\"${name}\", kText${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}
  "// Made by EmbedBossScripts.cmake from tools/lib/boss-scripts; do not edit.\n"
  "#include \"tools/lib/scripts/BossScriptTexts.h\"\n\nnamespace {\n${arrays}}  // namespace\n\n"
  "const SBossScriptText g_BossScriptTexts[] = {\n${rows}};\n"
  "const int g_nBossScriptTexts = ${index};\n")
