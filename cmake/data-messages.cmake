# The message table: built from data/messages/messages.txt (and the help topic list of
# data/help/topics.txt, when there is one) by tools/build_messages, written scrambled under
# the name that data/messages/table_name.txt gives; the keyboard layout carries that name.
add_executable(build_messages ${CMAKE_SOURCE_DIR}/tools/build_messages.cpp
                              ${CMAKE_SOURCE_DIR}/src/platform/cp437.cpp)
target_include_directories(build_messages PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(build_messages PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(KS_MESSAGE_TABLE_NAME_FILE ${CMAKE_SOURCE_DIR}/data/messages/table_name.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KS_MESSAGE_TABLE_NAME_FILE})
file(STRINGS ${KS_MESSAGE_TABLE_NAME_FILE} KS_MESSAGE_TABLE_NAME LIMIT_COUNT 1)

# The title screen's version line takes @PROJECT_VERSION@ from the project.
set(KS_MESSAGE_SOURCE ${CMAKE_BINARY_DIR}/messages/messages.txt)
configure_file(${CMAKE_SOURCE_DIR}/data/messages/messages.txt ${KS_MESSAGE_SOURCE} @ONLY)
set(KS_HELP_TOPICS ${CMAKE_SOURCE_DIR}/data/help/topics.txt)
# Globbed so that the build notices when the topic list appears.
file(GLOB KS_HELP_TOPICS_PRESENT CONFIGURE_DEPENDS ${KS_HELP_TOPICS})

add_custom_command(
  OUTPUT ${KS_SHARE_DIR}/${KS_MESSAGE_TABLE_NAME}
  COMMAND build_messages ${KS_MESSAGE_SOURCE} ${KS_HELP_TOPICS}
          ${KS_SHARE_DIR}/${KS_MESSAGE_TABLE_NAME}
  DEPENDS build_messages ${KS_MESSAGE_SOURCE} ${KS_HELP_TOPICS_PRESENT}
  COMMENT "Building the message table ${KS_MESSAGE_TABLE_NAME}")
list(APPEND KS_DATA_OUTPUTS ${KS_SHARE_DIR}/${KS_MESSAGE_TABLE_NAME})

# The header of the entries' offsets by name (messages::NAME), in the build tree on the
# core's include path. Its own target, so that only one target runs the command, and every
# target that compiles against the core waits for it.
set(KS_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(KS_MESSAGE_OFFSETS ${KS_GENERATED_DIR}/message_offsets.h)
add_custom_command(
  OUTPUT ${KS_MESSAGE_OFFSETS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KS_GENERATED_DIR}
  COMMAND build_messages --offsets ${KS_MESSAGE_SOURCE} ${KS_HELP_TOPICS} ${KS_MESSAGE_OFFSETS}
  DEPENDS build_messages ${KS_MESSAGE_SOURCE} ${KS_HELP_TOPICS_PRESENT}
  COMMENT "Writing the message offsets header")
add_custom_target(keystrelle_message_offsets DEPENDS ${KS_MESSAGE_OFFSETS})
foreach(lib ${KS_CORE_LIBS})
  add_dependencies(${lib} keystrelle_message_offsets)
endforeach()
target_include_directories(keystrelle_platform PUBLIC ${KS_GENERATED_DIR})
