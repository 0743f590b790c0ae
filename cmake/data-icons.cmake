# The program's icon, drawn by tools/make_icon at the sizes a desktop's menus ask for, into
# the build tree's share/icons/hicolor as the install puts it.
add_executable(make_icon ${CMAKE_SOURCE_DIR}/tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE PNG::PNG)
set_target_properties(make_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(KS_ICON_DIR ${CMAKE_BINARY_DIR}/share/icons/hicolor)
foreach(size 32 48 64 128 256)
  set(icon ${KS_ICON_DIR}/${size}x${size}/apps/keystrelle.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KS_ICON_DIR}/${size}x${size}/apps
    COMMAND make_icon ${size} ${icon}
    DEPENDS make_icon
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND KS_DATA_OUTPUTS ${icon})
endforeach()
