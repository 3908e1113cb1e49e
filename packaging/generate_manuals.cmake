# Writes the manual pages and completions that kumirona-cli makes from its own tables.
# -DCLI=program -DOUT=folder -DCHANGELOG=file
file(MAKE_DIRECTORY ${OUT})
foreach(job "kumirona-cli.1;--print-man;kumirona-cli" "kumirona.1;--print-man;kumirona"
            "kumirona-cli.bash;--print-completion;bash" "_kumirona-cli;--print-completion;zsh")
  list(POP_FRONT job file)
  execute_process(COMMAND ${CLI} ${job} OUTPUT_FILE ${OUT}/${file}.new RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "kumirona-cli ${job} failed: ${status}")
  endif()
  file(RENAME ${OUT}/${file}.new ${OUT}/${file})
endforeach()
# The pages as Debian keeps them: gzip -9 without a name or time stamp, so builds are the same.
# The package's changelog is kept the same way.
file(COPY_FILE ${CHANGELOG} ${OUT}/changelog)
foreach(page kumirona-cli.1 kumirona.1 changelog)
  execute_process(COMMAND gzip -9n -c ${OUT}/${page} OUTPUT_FILE ${OUT}/${page}.gz.new RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed: ${status}")
  endif()
  file(RENAME ${OUT}/${page}.gz.new ${OUT}/${page}.gz)
endforeach()
