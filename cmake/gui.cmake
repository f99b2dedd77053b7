# The application: app/, ui/ and platform/ over ImGui, GLFW, OpenGL and GTK.
if(NOT MORVANDEL_GUI)
  return()
endif()

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_package(OpenGL REQUIRED)

file(GLOB_RECURSE MORVANDEL_APP_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/app/*.cpp
  ${CMAKE_SOURCE_DIR}/src/ui/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)

# The app library holds everything but main(), so the GUI tests link it whole.
add_library(morvandel_app STATIC ${MORVANDEL_APP_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(morvandel_app PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(morvandel_app PUBLIC morvandel_core PkgConfig::IMGUI PkgConfig::GLFW
  PkgConfig::GTK3 OpenGL::GL ${CMAKE_DL_LIBS})

add_executable(morvandel ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(morvandel PRIVATE morvandel_app)
