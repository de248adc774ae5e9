# Writes the build's commit into OUT (a C++ source), only when it changed, so that a build after a
# commit relinks with the new commit and a build without one touches nothing.
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P WriteBuildInfo.cmake
set(commit "unknown")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
  if(rc EQUAL 0 AND head)
    set(commit "${head}")
    # Untracked files do not make a build differ; changes to tracked ones do.
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" diff --quiet HEAD --
                    RESULT_VARIABLE dirty ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      set(commit "${commit}-dirty")
    endif()
  endif()
endif()
set(text "// Written by cmake/WriteBuildInfo.cmake at build time.\n#include \"app/buildinfo/BuildInfo.h\"\nnamespace app {\nconst char* ProgramVersion() { return \"${VERSION}\"; }\nconst char* BuildCommit() { return \"${commit}\"; }\n}  // namespace app\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
