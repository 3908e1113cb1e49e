# The interface translations: translations/kumirona_<lang>.ts (Japanese sources) compiled by
# lrelease into .qm files embedded in kumirona_ui as :/i18n/kumirona_<lang>.qm.
# `cmake --build <dir> --target kumirona_lupdate` brings the .ts files up to date with the sources.
# Every kumirona_<lang>.ts of the folder: a translator adds a language by adding its file.
file(GLOB KUMIRONA_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/kumirona_*.ts)
# The folders whose sources lupdate reads (every folder with texts a user sees).
set(KUMIRONA_TRANSLATED_FOLDERS base imagekit core services widgets adjust effects compose browser print app)
find_program(KUMIRONA_LUPDATE NAMES lupdate lupdate-qt6 HINTS /usr/lib/qt6/bin /usr/lib/qt6/libexec)
# No line numbers in the .ts files: a moved text does not change them.
set(KUMIRONA_LUPDATE_OPTIONS -silent -locations none -no-ui-lines -extensions cpp,h -I ${PROJECT_SOURCE_DIR})

if(KUMIRONA_BUILD_GUI)
  find_program(KUMIRONA_LRELEASE NAMES lrelease lrelease-qt6 HINTS /usr/lib/qt6/bin /usr/lib/qt6/libexec REQUIRED)
  set(qm_files "")
  foreach(ts IN LISTS KUMIRONA_TS_FILES)
    get_filename_component(stem ${ts} NAME_WE)
    set(qm ${PROJECT_BINARY_DIR}/i18n/${stem}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${KUMIRONA_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  qt_add_resources(kumirona_ui kumirona_translations PREFIX /i18n BASE ${PROJECT_BINARY_DIR}/i18n FILES ${qm_files})
endif()

if(KUMIRONA_LUPDATE)
  set(lupdate_dirs "")
  foreach(dir IN LISTS KUMIRONA_TRANSLATED_FOLDERS)
    list(APPEND lupdate_dirs ${PROJECT_SOURCE_DIR}/${dir})
  endforeach()
  add_custom_target(kumirona_lupdate
    COMMAND ${KUMIRONA_LUPDATE} ${KUMIRONA_LUPDATE_OPTIONS} -no-obsolete ${lupdate_dirs}
            -ts ${KUMIRONA_TS_FILES}
    VERBATIM)
endif()
