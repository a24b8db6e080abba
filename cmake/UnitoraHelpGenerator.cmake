# unitora_help_generator(VAR): sets VAR to Qt's qhelpgenerator, which compiles
# help pages into a collection, as a path or a generator expression for a
# custom command; stops the configuration when it is missing.
function(unitora_help_generator var)
  if(NOT TARGET Qt6::qhelpgenerator)
    find_package(Qt6 QUIET COMPONENTS ToolsTools)
  endif()
  if(TARGET Qt6::qhelpgenerator)
    set(${var} $<TARGET_FILE:Qt6::qhelpgenerator> PARENT_SCOPE)
    return()
  endif()
  find_program(UNITORA_QHELPGENERATOR qhelpgenerator
    HINTS /usr/lib/qt6/libexec /usr/lib/x86_64-linux-gnu/qt6/libexec)
  if(NOT UNITORA_QHELPGENERATOR)
    message(FATAL_ERROR "qhelpgenerator not found (Debian: qt6-documentation-tools)")
  endif()
  set(${var} ${UNITORA_QHELPGENERATOR} PARENT_SCOPE)
endfunction()
