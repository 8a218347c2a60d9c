# The floors of the house: which folder of src/ may include which.
# Each folder may include itself and the folders listed for it; an include that runs from a
# lower floor up to a higher one fails the build. Run by the build (target check_floors), or
# by hand: cmake -DSRC=src -P src/floors.cmake
#
# Bottom to top: core; dossier; catalogue, editing, reminders; output; browse and the other
# subsystems; session; the ui/ folders; shell; app and cli.

set(NON_UI core dossier catalogue editing reminders output browse directories pricelib update maintenance session)

set(FLOOR_core "")
set(FLOOR_dossier core)
set(FLOOR_catalogue core dossier)
set(FLOOR_editing core dossier catalogue)
set(FLOOR_reminders core catalogue)
set(FLOOR_output core dossier catalogue editing reminders)
set(FLOOR_browse core dossier catalogue editing output)
set(FLOOR_directories core dossier catalogue editing browse)
set(FLOOR_pricelib core dossier catalogue editing)
set(FLOOR_update core)
set(FLOOR_maintenance core dossier catalogue editing reminders output browse directories)
set(FLOOR_session core dossier catalogue editing reminders output browse directories)

# A window may use any rule of the core library, and the windows of the floors it builds on.
set(FLOOR_core/ui core)
set(FLOOR_catalogue/ui ${NON_UI} core/ui)
set(FLOOR_editing/ui ${NON_UI} core/ui catalogue/ui)
set(FLOOR_reminders/ui ${NON_UI} core/ui catalogue/ui browse/ui)
set(FLOOR_output/ui ${NON_UI} core/ui catalogue/ui editing/ui)
set(FLOOR_browse/ui ${NON_UI} core/ui catalogue/ui editing/ui output/ui)
set(FLOOR_directories/ui ${NON_UI} core/ui catalogue/ui editing/ui browse/ui)
set(FLOOR_pricelib/ui ${NON_UI} core/ui catalogue/ui editing/ui)
set(FLOOR_update/ui ${NON_UI} core/ui)
set(FLOOR_maintenance/ui ${NON_UI} core/ui catalogue/ui editing/ui output/ui browse/ui directories/ui)
set(UI core/ui catalogue/ui editing/ui reminders/ui output/ui browse/ui directories/ui pricelib/ui update/ui maintenance/ui)

set(FLOOR_shell ${NON_UI} ${UI})
set(FLOOR_app ${NON_UI} ${UI} shell)
set(FLOOR_cli ${NON_UI})
set(FLOOR_updater "")

if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=path/to/src -P floors.cmake")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.cpp ${SRC}/*.h)
set(faults 0)
foreach(f IN LISTS sources)
  get_filename_component(dir ${f} DIRECTORY)
  if(NOT DEFINED FLOOR_${dir})
    message("src/${f}: the folder ${dir} has no floor in src/floors.cmake")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SRC}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)/[^/\"]+\".*$" "\\1" target "${line}")
    if(target STREQUAL dir)
      continue()
    endif()
    list(FIND FLOOR_${dir} ${target} allowed)
    if(allowed EQUAL -1)
      string(STRIP "${line}" line)
      message("src/${f}: ${line}: ${dir} may not include ${target} (src/floors.cmake)")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the floors of the house")
endif()
