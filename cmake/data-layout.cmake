# The keyboard layout files, drawn and written by tools/build_layout from their descriptions
# in data/layouts: the US keyboard is the default vgakybd.fil, every other description
# NAME.txt becomes NAME.fil, chosen with -KNAME.
add_executable(build_layout ${CMAKE_SOURCE_DIR}/tools/build_layout.cpp)
target_link_libraries(build_layout PRIVATE keystrelle_core)
set_target_properties(build_layout PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(KS_TABLE_NAME_FILE ${CMAKE_SOURCE_DIR}/data/messages/table_name.txt)
# Globbed so that the build notices when the name file appears; without it the name is ks.msg.
file(GLOB KS_TABLE_NAME_PRESENT CONFIGURE_DEPENDS ${KS_TABLE_NAME_FILE})
file(GLOB KS_LAYOUT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/layouts/*.txt)
foreach(source ${KS_LAYOUT_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  if(name STREQUAL "us")
    set(name vgakybd)
  endif()
  add_custom_command(
    OUTPUT ${KS_SHARE_DIR}/${name}.fil
    COMMAND build_layout ${source} ${KS_SHARE_DIR}/font8x16.psf ${KS_TABLE_NAME_FILE}
            ${KS_SHARE_DIR}/${name}.fil
    DEPENDS build_layout ${source} ${KS_SHARE_DIR}/font8x16.psf ${KS_TABLE_NAME_PRESENT}
    COMMENT "Drawing the keyboard layout ${name}.fil")
  list(APPEND KS_DATA_OUTPUTS ${KS_SHARE_DIR}/${name}.fil)
endforeach()

# Draws a layout file's picture into a PNG, to look at it:
#   layout_picture LAYOUT.fil OUT.png [STATES.png]
add_executable(layout_picture ${CMAKE_SOURCE_DIR}/tools/layout_picture.cpp)
target_link_libraries(layout_picture PRIVATE keystrelle_headless)
set_target_properties(layout_picture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
