# The folders' include order, checked over every source file (cmake -P, run by CTest):
#   base < imagekit < core < services < widgets < adjust effects compose browser print < app;
#   cli on the kit and kumirona_text.
# - base/ includes only base/.
# - imagekit/ includes only base/ and imagekit/.
# - core/ includes only base/, imagekit/ and core/.
# - services/ (the shell's pure files: settings store, file functions, hand-over, undo history...)
#   includes only base/, imagekit/, core/ and services/, and all of it is kumirona_kit.
# - widgets/ (the shared widgets of kumirona_ui) includes only base/, imagekit/, core/, services/
#   and widgets/; no file of kumirona_kit or kumirona_text includes it.
# - The tool folders' pure files (kumirona_kit) include base/, imagekit/, core/, services/ and tool
#   folders; the tools' window files may include all of app/ but the main window (app/TMainForm.h),
#   which they reach through app/command_host.h.
# - Nothing includes another folder's private header (*_pvt.h), and only tests include cli/.
# - Files of kumirona_kit include no Qt header beyond Qt Core; files of kumirona_text none beyond
#   Qt Core and Qt Gui; cli/ no Qt Widgets header.
# Input: SOURCE_DIR, SOURCES_FILE (sets KIT_SOURCES, TEXT_SOURCES, UI_SOURCES), QT_CORE_DIR, QT_GUI_DIR.

cmake_minimum_required(VERSION 3.25)
include(${SOURCES_FILE})
set(tools adjust effects compose browser print)
# Known breaks still to be moved out (file:header); an entry that no longer breaks fails the check.
set(known_breaks "")
set(known_seen "")
set(problems "")

function(stem_in_list file list out)
  get_filename_component(dir ${file} DIRECTORY)
  get_filename_component(stem ${file} NAME_WE)
  set(found FALSE)
  foreach(ext .cpp .h)
    if("${dir}/${stem}${ext}" IN_LIST ${list})
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(qt_module header out)
  set(module "")
  if(header MATCHES "^(Qt[A-Za-z]+)/")
    set(module ${CMAKE_MATCH_1})
  elseif(EXISTS "${QT_CORE_DIR}/${header}")
    set(module QtCore)
  elseif(EXISTS "${QT_GUI_DIR}/${header}")
    set(module QtGui)
  else()
    set(module QtOther) # Widgets, Print Support, Network, Svg, Test ...
  endif()
  set(${out} ${module} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/base/*.h ${SOURCE_DIR}/base/*.cpp ${SOURCE_DIR}/services/*.h ${SOURCE_DIR}/services/*.cpp
  ${SOURCE_DIR}/widgets/*.h ${SOURCE_DIR}/widgets/*.cpp
  ${SOURCE_DIR}/imagekit/*.h ${SOURCE_DIR}/imagekit/*.cpp ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp
  ${SOURCE_DIR}/adjust/*.h ${SOURCE_DIR}/adjust/*.cpp ${SOURCE_DIR}/effects/*.h ${SOURCE_DIR}/effects/*.cpp
  ${SOURCE_DIR}/compose/*.h ${SOURCE_DIR}/compose/*.cpp ${SOURCE_DIR}/browser/*.h ${SOURCE_DIR}/browser/*.cpp
  ${SOURCE_DIR}/print/*.h ${SOURCE_DIR}/print/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp
  ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp)

foreach(rel IN LISTS files)
  set(file ${SOURCE_DIR}/${rel})
  string(REGEX MATCH "^[a-z]+" folder ${rel})
  stem_in_list(${file} KIT_SOURCES pure)
  stem_in_list(${file} TEXT_SOURCES text)
  if(folder MATCHES "^(base|imagekit|core|services)$")
    set(pure TRUE)
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    set(why "")
    if(line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/([^\"]+)\"")
      set(to ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      set(header "${to}/${name}")
      if(name MATCHES "_pvt\\.h$" AND NOT to STREQUAL folder)
        set(why "the private header of another folder")
      elseif(to STREQUAL "cli" AND NOT folder STREQUAL "cli")
        set(why "cli/ is above every folder")
      elseif(folder STREQUAL "base" AND NOT to STREQUAL "base")
        set(why "base/ may include only base/")
      elseif(folder STREQUAL "imagekit" AND NOT to STREQUAL "base" AND NOT to STREQUAL "imagekit")
        set(why "imagekit/ may include only base/ and imagekit/")
      elseif(folder STREQUAL "core" AND NOT to MATCHES "^(base|imagekit|core)$")
        set(why "core/ may include only base/, imagekit/ and core/")
      elseif(folder STREQUAL "services" AND NOT to MATCHES "^(base|imagekit|core|services)$")
        set(why "services/ may include only base/, imagekit/, core/ and services/")
      elseif(folder STREQUAL "widgets" AND NOT to MATCHES "^(base|imagekit|core|services|widgets)$")
        set(why "widgets/ may include only base/, imagekit/, core/, services/ and widgets/")
      elseif((pure OR text) AND to STREQUAL "widgets")
        set(why "widgets/ belongs to the windows")
      elseif(folder IN_LIST tools AND header STREQUAL "app/TMainForm.h")
        set(why "the tool folders reach the shell through app/command_host.h")
      elseif(folder IN_LIST tools AND pure AND to STREQUAL "app")
        set(why "a pure file of a tool folder includes nothing of app/")
      elseif(folder IN_LIST tools AND text AND NOT to STREQUAL "base" AND NOT to STREQUAL "imagekit"
             AND NOT to STREQUAL "core" AND NOT to IN_LIST tools)
        set(why "text drawing may include only base/, imagekit/, core/ and the tool folders")
      elseif(folder STREQUAL "cli")
        stem_in_list(${SOURCE_DIR}/${header} UI_SOURCES ui)
        if(ui)
          set(why "the command line uses no window code")
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z0-9_/.]*)>")
      qt_module(${CMAKE_MATCH_1} module)
      set(header "<${CMAKE_MATCH_1}>")
      if(pure AND NOT module STREQUAL "QtCore")
        set(why "files of kumirona_kit use Qt Core only")
      elseif(text AND NOT module STREQUAL "QtCore" AND NOT module STREQUAL "QtGui")
        set(why "kumirona_text uses Qt Core and Qt Gui only")
      elseif(folder STREQUAL "cli" AND module STREQUAL "QtOther")
        set(why "the command line uses no widgets")
      endif()
    endif()
    if(why AND "${rel}:${header}" IN_LIST known_breaks)
      list(APPEND known_seen "${rel}:${header}")
      set(why "")
    endif()
    if(why)
      string(STRIP "${line}" line)
      list(APPEND problems "${rel}: ${line}: ${why}")
    endif()
  endforeach()
endforeach()

foreach(known IN LISTS known_breaks)
  if(NOT known IN_LIST known_seen)
    list(APPEND problems "${known}: no longer breaks the order; take it off known_breaks")
  endif()
endforeach()
if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${count} include(s) break the folder order:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "folder order kept in ${count} files")
