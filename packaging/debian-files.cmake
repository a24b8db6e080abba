# Run by CPack once the files are staged, before the .deb is built: adds the
# copyright notice and changelog every Debian package carries, and compresses
# the manual pages and the changelog the way Debian wants them (gzip -9n: no
# name or time stamp, so the package is reproducible).
set(stage ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT IS_DIRECTORY ${stage}/bin)
  message(FATAL_ERROR "no staged tree at ${stage}")
endif()

function(gzip_in_place file)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

set(doc ${stage}/share/doc/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${doc})
file(COPY_FILE ${CPACK_UNITORA_COPYRIGHT} ${doc}/copyright)
file(COPY_FILE ${CPACK_UNITORA_CHANGELOG} ${doc}/changelog)
gzip_in_place(${doc}/changelog)
file(CHMOD ${doc}/copyright ${doc}/changelog.gz PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(GLOB pages ${stage}/share/man/man1/*.1)
foreach(page IN LISTS pages)
  gzip_in_place(${page})
endforeach()
