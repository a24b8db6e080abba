# Warnings are applied per target, never globally, so that third-party code
# compiled into the tree (none today) keeps its own flags.
function(unitora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
