# Builds every data file the program reads into ${KS_SHARE_DIR}.

# The console font: the 256 code page 437 glyphs, 8x16.
set(KS_FONT_SOURCE /usr/share/consolefonts/default8x16.psf.gz CACHE FILEPATH
    "PSF font of the code page 437 glyphs (Debian's console-data)")
add_custom_command(
  OUTPUT ${KS_SHARE_DIR}/font8x16.psf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KS_SHARE_DIR}
  COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" ${KS_FONT_SOURCE} ${KS_SHARE_DIR}/font8x16.psf
  DEPENDS ${KS_FONT_SOURCE}
  COMMENT "Unpacking the console font"
  VERBATIM)
set(KS_DATA_OUTPUTS ${KS_SHARE_DIR}/font8x16.psf)

# Further data builders add their outputs to KS_DATA_OUTPUTS here.
file(GLOB KS_DATA_CMAKE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/data-*.cmake)
foreach(f ${KS_DATA_CMAKE})
  include(${f})
endforeach()

add_custom_target(keystrelle_data ALL DEPENDS ${KS_DATA_OUTPUTS})
add_dependencies(keystrelle keystrelle_data)
