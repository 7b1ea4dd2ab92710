# The scenario files, built into a test program as text, so that it runs
# them wherever it runs (under node, under Wine) without finding the source
# tree. A changed file configures again.
function(zornex_embed_scenarios target)
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/scenarios/*.scn)
  list(SORT files)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_scenarios)
  set(content "")
  foreach(f ${files})
    file(READ ${f} text)
    get_filename_component(n ${f} NAME_WE)
    string(APPEND content "{\"${n}\", R\"zsc(${text})zsc\"},\n")
  endforeach()
  file(WRITE ${dir}/scenarios.inc.new "${content}")
  configure_file(${dir}/scenarios.inc.new ${dir}/scenarios.inc COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
  target_include_directories(${target} PRIVATE ${dir})
  target_compile_definitions(${target} PRIVATE ZORNEX_SCENARIO_DIR="${PROJECT_SOURCE_DIR}/tests/scenarios")
endfunction()
