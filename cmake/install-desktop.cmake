# Run by cmake --install: the desktop entry, naming the program by its installed path so
# that a desktop's menu starts it wherever the prefix lies. KS_DESKTOP_TEMPLATE and
# KS_DESKTOP_WORK are set by the install rules of CMakeLists.txt.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/bin/keystrelle")
# Exec quotes the path: inside the quotes a backslash escapes \ " ` and $, and % is doubled.
foreach(c "\\" "\"" "`" "$")
  string(REPLACE "${c}" "\\${c}" program "${program}")
endforeach()
string(REPLACE "%" "%%" program "${program}")
set(KS_INSTALLED_PROGRAM "\"${program}\"")
configure_file("${KS_DESKTOP_TEMPLATE}" "${KS_DESKTOP_WORK}/keystrelle.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${KS_DESKTOP_WORK}/keystrelle.desktop")
