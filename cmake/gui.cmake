# The application: app/, ui/ and platform/ over ImGui, GLFW, OpenGL and GTK.
if(NOT MORVANDEL_GUI)
  return()
endif()

pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_package(OpenGL REQUIRED)

# Dear ImGui 1.86 from its own sources (third_party/imgui), built with 32-bit ImWchar so that text
# fields hold characters beyond U+FFFF. IMGUI_USE_WCHAR32 is PUBLIC: every file that includes
# imgui.h must see the same ImWchar. Font baking uses Debian's stb_truetype and stb_rect_pack, as
# Debian's build of the library did, so glyphs are rasterised as before. The library keeps its
# own assertions (as Debian's build did) and is compiled without warnings of ours.
set(MORVANDEL_IMGUI_DIR ${CMAKE_SOURCE_DIR}/third_party/imgui)
add_library(morvandel_imgui STATIC
  ${MORVANDEL_IMGUI_DIR}/imgui.cpp
  ${MORVANDEL_IMGUI_DIR}/imgui_draw.cpp
  ${MORVANDEL_IMGUI_DIR}/imgui_tables.cpp
  ${MORVANDEL_IMGUI_DIR}/imgui_widgets.cpp
  ${MORVANDEL_IMGUI_DIR}/backends/imgui_impl_glfw.cpp
  ${MORVANDEL_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp
  ${MORVANDEL_IMGUI_DIR}/misc/cpp/imgui_stdlib.cpp)
target_include_directories(morvandel_imgui SYSTEM PUBLIC ${MORVANDEL_IMGUI_DIR} ${MORVANDEL_IMGUI_DIR}/misc/cpp)
target_compile_definitions(morvandel_imgui PUBLIC IMGUI_USE_WCHAR32)
target_compile_definitions(morvandel_imgui PRIVATE
  IMGUI_STB_TRUETYPE_FILENAME=<stb_truetype.h> IMGUI_STB_RECT_PACK_FILENAME=<stb_rect_pack.h>
  IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION)
target_compile_options(morvandel_imgui PRIVATE -w -UNDEBUG)
target_link_libraries(morvandel_imgui PUBLIC PkgConfig::GLFW OpenGL::GL PRIVATE PkgConfig::STB ${CMAKE_DL_LIBS})
# The OpenGL 3 back end's loader of 1.86 declares its table of 54 functions as an array of 53
# pointers inside a union that holds all 54, and fills it through that array: the last one
# lands in the union's own room, but the sanitizers' bounds check stops the program there.
if(MORVANDEL_SANITIZE OR MORVANDEL_FUZZ)
  set_source_files_properties(${MORVANDEL_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp
    PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
endif()

file(GLOB_RECURSE MORVANDEL_APP_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/app/*.cpp
  ${CMAKE_SOURCE_DIR}/src/ui/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)

# The app library holds everything but main(), so the GUI tests link it whole.
add_library(morvandel_app STATIC ${MORVANDEL_APP_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(morvandel_app PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(morvandel_app PUBLIC morvandel_core morvandel_imgui PkgConfig::GLFW
  PkgConfig::GTK3 OpenGL::GL ${CMAKE_DL_LIBS})

add_executable(morvandel ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(morvandel PRIVATE morvandel_app)
