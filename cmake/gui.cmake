# The application: app/, ui/ and platform/ over ImGui, GLFW and GTK.
if(NOT MORVANDEL_GUI)
  return()
endif()

file(GLOB_RECURSE MORVANDEL_APP_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/app/*.cpp
  ${CMAKE_SOURCE_DIR}/src/ui/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)

if(MORVANDEL_APP_SOURCES)
  add_library(morvandel_app STATIC ${MORVANDEL_APP_SOURCES})
  target_include_directories(morvandel_app PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(morvandel_app PUBLIC morvandel_core)
  add_executable(morvandel ${CMAKE_SOURCE_DIR}/src/main.cpp)
  target_link_libraries(morvandel PRIVATE morvandel_app)
else()
  add_executable(morvandel ${CMAKE_SOURCE_DIR}/src/main.cpp)
  target_link_libraries(morvandel PRIVATE morvandel_core)
endif()
