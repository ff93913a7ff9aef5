# The bosses' AI-script sources (*.txt here) are data of their own, written
# and read as script files.  The script fixtures carry their bytes
# (BossScriptTexts.h), made afresh whenever a source changes.
if(NOT TARGET tavu_fixtures_scripts)
  return()
endif()
file(GLOB boss_script_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
set(boss_script_texts ${CMAKE_CURRENT_BINARY_DIR}/BossScriptTexts.cpp)
add_custom_command(OUTPUT ${boss_script_texts}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR} -DOUTPUT=${boss_script_texts}
          -P ${CMAKE_CURRENT_LIST_DIR}/EmbedBossScripts.cmake
  DEPENDS ${boss_script_sources} ${CMAKE_CURRENT_LIST_DIR}/EmbedBossScripts.cmake
  COMMENT "Embedding the boss scripts"
  VERBATIM)
target_sources(tavu_fixtures_scripts PRIVATE ${boss_script_texts})
# Made at build time: it cannot join a batch written at configure time.
set_source_files_properties(${boss_script_texts} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
