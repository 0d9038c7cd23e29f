# Writes OUT (a header defining EGGSTORM_COMMIT, the `git describe --always --dirty` of SRC) when
# it changed, so that the version line names the commit a build was made from.
set(commit "unknown")
if(GIT)
  execute_process(COMMAND "${GIT}" describe --always --dirty WORKING_DIRECTORY "${SRC}"
                  OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(status EQUAL 0 AND described)
    set(commit "${described}")
  endif()
endif()
set(text "// Made by cmake/Commit.cmake at build time.\n#define EGGSTORM_COMMIT \"${commit}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
