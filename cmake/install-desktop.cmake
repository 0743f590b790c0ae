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
# Made in a folder of its own for each prefix, so that installs into two prefixes at once do
# not share the file.
string(MD5 work "${prefix}")
set(work "${KS_DESKTOP_WORK}/${work}")
configure_file("${KS_DESKTOP_TEMPLATE}" "${work}/keystrelle.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${work}/keystrelle.desktop")
