# Builds every data file the program reads into ${KS_SHARE_DIR}.

# The console font: the 256 code page 437 glyphs, 8x16.
set(KS_FONT_SOURCE /usr/share/consolefonts/default8x16.psf.gz CACHE FILEPATH
    "PSF font of the code page 437 glyphs (Debian's console-data)")
if(NOT EXISTS ${KS_FONT_SOURCE})
  message(FATAL_ERROR "The console font ${KS_FONT_SOURCE} is missing: install Debian's "
                      "console-data package, or name another PSF font of the code page 437 "
                      "glyphs with -DKS_FONT_SOURCE=FILE")
endif()
add_custom_command(
  OUTPUT ${KS_SHARE_DIR}/font8x16.psf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KS_SHARE_DIR}
  COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" ${KS_FONT_SOURCE} ${KS_SHARE_DIR}/font8x16.psf
  DEPENDS ${KS_FONT_SOURCE}
  COMMENT "Unpacking the console font"
  VERBATIM)
set(KS_DATA_OUTPUTS ${KS_SHARE_DIR}/font8x16.psf)

# The font is redistributed under its package's terms: its copyright notice, as that package
# gives it, goes into share/doc/keystrelle/copyright after Keystrelle's own.
set(KS_FONT_COPYRIGHT /usr/share/doc/console-data/copyright CACHE FILEPATH
    "Copyright notice of the console font (Debian's console-data)")
if(NOT EXISTS ${KS_FONT_COPYRIGHT})
  message(FATAL_ERROR "The console font's copyright notice ${KS_FONT_COPYRIGHT} is missing: "
                      "install Debian's console-data package, or name the notice of the font "
                      "with -DKS_FONT_COPYRIGHT=FILE")
endif()
file(READ ${CMAKE_SOURCE_DIR}/data/doc/copyright KS_OWN_COPYRIGHT)
file(READ ${KS_FONT_COPYRIGHT} KS_FONT_NOTICE)
set(KS_DOC_COPYRIGHT ${CMAKE_BINARY_DIR}/doc/copyright)
file(WRITE ${KS_DOC_COPYRIGHT} "${KS_OWN_COPYRIGHT}\n${KS_FONT_NOTICE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/doc/copyright
             ${KS_FONT_COPYRIGHT})

# Further data builders add their outputs to KS_DATA_OUTPUTS here.
file(GLOB KS_DATA_CMAKE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/data-*.cmake)
foreach(f ${KS_DATA_CMAKE})
  include(${f})
endforeach()

add_custom_target(keystrelle_data ALL DEPENDS ${KS_DATA_OUTPUTS})
add_dependencies(keystrelle keystrelle_data)
