# Copies the shipped texts into ${KS_SHARE_DIR} under their own names: the exercise files
# (ks32.typ ... ks45.typ), the help pages (h00.hlp ...) and the user guide printed at exit.
# data/help/topics.txt is not copied: it is read by the message-table builder.

file(GLOB KS_CONTENT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/data/exercises/*.typ
  ${CMAKE_SOURCE_DIR}/data/help/*.hlp)
list(APPEND KS_CONTENT_SOURCES ${CMAKE_SOURCE_DIR}/data/guide/guide.txt)

foreach(src ${KS_CONTENT_SOURCES})
  get_filename_component(name ${src} NAME)
  add_custom_command(
    OUTPUT ${KS_SHARE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${KS_SHARE_DIR}/${name}
    DEPENDS ${src}
    COMMENT "Copying ${name}")
  list(APPEND KS_DATA_OUTPUTS ${KS_SHARE_DIR}/${name})
endforeach()

# The exercise files in the languages of the layouts that have their own, each language in a
# folder of its own (data/exercises/de/ks32.typ becomes de/ks32.typ).
file(GLOB KS_LANGUAGE_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/exercises/*/*.typ)
foreach(src ${KS_LANGUAGE_TEXTS})
  get_filename_component(name ${src} NAME)
  get_filename_component(folder ${src} DIRECTORY)
  get_filename_component(language ${folder} NAME)
  add_custom_command(
    OUTPUT ${KS_SHARE_DIR}/${language}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${KS_SHARE_DIR}/${language}/${name}
    DEPENDS ${src}
    COMMENT "Copying ${language}/${name}")
  list(APPEND KS_DATA_OUTPUTS ${KS_SHARE_DIR}/${language}/${name})
endforeach()
