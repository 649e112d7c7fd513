# The layers of the program and its pure core, shared by the Windows build (the top CMakeLists.txt)
# and by the host's builds of the native tests and the fuzz targets, so that all three build the
# same libraries from the same lists.
#
# The layers, lowest first: platform < surface, archive, crash < viewer < reader < app. The pure
# core, the files that include neither windows.h nor anything of the program above them, sits on
# platform/ and below surface/, archive/ and crash/. Every file includes by the path from the repo
# root, so linking alone cannot keep a layer from including one above it: each layer compiles
# against a tree of its own in the build folder, holding links to its own folder and those of the
# layers below it, and in place of every other folder's headers a header that stops the build
# naming the layers. The repo root is never on a layer's include path.
get_filename_component(QUILLET_TOP "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(QUILLET_LAYER_ORDER "platform < surface, archive, crash < viewer < reader < app")
# The folders each layer may include from. res/ holds the resource identifiers of the program.
set(QUILLET_SEES_platform platform)
set(QUILLET_SEES_surface platform surface)
set(QUILLET_SEES_archive platform archive)
set(QUILLET_SEES_crash platform crash)
set(QUILLET_SEES_viewer platform surface archive crash viewer)
set(QUILLET_SEES_reader platform surface archive crash viewer reader res)
set(QUILLET_SEES_app platform surface archive crash viewer reader res app)
set(QUILLET_LAYER_FOLDERS platform surface archive crash viewer reader res app)

# Makes the include tree of LAYER in the build folder, once a configure and anew at each one (so
# that a narrowed layer loses what it no longer sees), and sets OUT_VAR to it.
function(quillet_layer_tree layer out_var)
  set(tree "${CMAKE_BINARY_DIR}/layers/${layer}")
  set(${out_var} "${tree}" PARENT_SCOPE)
  get_property(made GLOBAL PROPERTY QUILLET_TREE_MADE_${layer})
  if(made)
    return()
  endif()
  set_property(GLOBAL PROPERTY QUILLET_TREE_MADE_${layer} TRUE)
  file(MAKE_DIRECTORY "${tree}")
  foreach(folder IN LISTS QUILLET_LAYER_FOLDERS)
    set(entry "${tree}/${folder}")
    # A link is removed as a link; the rest are folders of stand-ins the tree made itself.
    if(IS_SYMLINK "${entry}")
      file(REMOVE "${entry}")
    else()
      file(REMOVE_RECURSE "${entry}")
    endif()
    if(folder IN_LIST QUILLET_SEES_${layer})
      file(CREATE_LINK "${QUILLET_TOP}/${folder}" "${entry}" SYMBOLIC)
      continue()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${QUILLET_TOP}" "${QUILLET_TOP}/${folder}/*.h")
    foreach(header IN LISTS headers)
      # The missing file after the message ends the compile there, before the errors it would cause.
      file(CONFIGURE OUTPUT "${tree}/${header}" CONTENT
"#error \"${layer}/ may not include ${header}: a layer includes from its own folder and the layers below it alone (${QUILLET_LAYER_ORDER})\"
#include \"up-a-layer\"
" @ONLY)
    endforeach()
  endforeach()
endfunction()

# minizip's unzip part, which tools/setup puts into the build folder; over MinGW-w64's zlib on
# Windows and over the host's zlib in the native builds.
if(NOT MINIZIP_SOURCE_DIR)
  message(FATAL_ERROR "MINIZIP_SOURCE_DIR must name minizip's unzip sources (tools/setup fetches them)")
endif()
add_library(minizip STATIC "${MINIZIP_SOURCE_DIR}/unzip.c" "${MINIZIP_SOURCE_DIR}/ioapi.c")
target_include_directories(minizip SYSTEM PUBLIC "${MINIZIP_SOURCE_DIR}")
target_compile_definitions(minizip PRIVATE NOCRYPT NOUNCRYPT)
if(WIN32)
  target_link_libraries(minizip PUBLIC z)
else()
  find_package(ZLIB REQUIRED)
  target_link_libraries(minizip PUBLIC ZLIB::ZLIB)
endif()

# The platform. The host's builds need of it only the archive's file layer, over the C library.
if(WIN32)
  file(GLOB QUILLET_PLATFORM_SOURCES CONFIGURE_DEPENDS "${QUILLET_TOP}/platform/*.cpp")
  list(REMOVE_ITEM QUILLET_PLATFORM_SOURCES "${QUILLET_TOP}/platform/archive_file_posix.cpp")
else()
  set(QUILLET_PLATFORM_SOURCES "${QUILLET_TOP}/platform/archive_file_posix.cpp")
endif()
add_library(quillet_platform STATIC ${QUILLET_PLATFORM_SOURCES})
quillet_layer_tree(platform tree)
target_include_directories(quillet_platform PRIVATE "${tree}")
target_compile_options(quillet_platform PRIVATE -Wall -Wextra)
if(WIN32)
  # Only known DLLs are imported; winmm, comdlg32, gdiplus and dbghelp are loaded from System32 at
  # start-up.
  target_link_libraries(quillet_platform PUBLIC ole32 oleaut32 uuid shell32 gdi32 user32 kernel32)
endif()

# The pure core. Each file compiles against the tree of the layer its folder belongs to.
set(QUILLET_PURE_SOURCES
  reader/bookmark_text.cpp reader/font_face.cpp reader/font_setting.cpp reader/scan_decimal.cpp
  surface/blend_weight.cpp surface/scale_bilinear.cpp surface/scale_avx2.cpp surface/vector_path.cpp
  viewer/dpi_scale.cpp viewer/page_turn.cpp
  app/full_screen_monitor.cpp app/wheel_turn.cpp
  viewer/picture/picture_fit.cpp viewer/picture/picture_order.cpp
  viewer/text/layout_core.cpp viewer/text/layout_storage.cpp
  viewer/text/text_page_geometry.cpp viewer/text/text_paging.cpp viewer/text/text_search.cpp
  archive/unzipper.cpp archive/entry_places.cpp archive/window_file.cpp)
list(TRANSFORM QUILLET_PURE_SOURCES PREPEND "${QUILLET_TOP}/")
add_library(quillet_pure STATIC ${QUILLET_PURE_SOURCES})
foreach(source IN LISTS QUILLET_PURE_SOURCES)
  file(RELATIVE_PATH relative "${QUILLET_TOP}" "${source}")
  string(REGEX REPLACE "/.*" "" layer "${relative}")
  quillet_layer_tree(${layer} tree)
  set_source_files_properties("${source}" PROPERTIES INCLUDE_DIRECTORIES "${tree}")
endforeach()
# The scaler's results are exact single and double precision: no fused multiply-adds.
target_compile_options(quillet_pure PRIVATE -Wall -Wextra -msse2 -ffp-contract=off)
target_link_libraries(quillet_pure PUBLIC quillet_platform minizip)

# A file that includes every header of LAYER's folder, compiled against the layer's tree as part of
# the build, so that a header that only the layers above include may not include upward either.
function(quillet_layer_headers layer)
  quillet_layer_tree(${layer} tree)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${QUILLET_TOP}" "${QUILLET_TOP}/${layer}/*.h")
  set(content "// Every header of ${layer}/, compiled against the include tree of ${layer}/.\n")
  foreach(header IN LISTS headers)
    string(APPEND content "#include \"${header}\"\n")
  endforeach()
  set(check "${CMAKE_BINARY_DIR}/layers/checks/${layer}_headers.cpp")
  file(CONFIGURE OUTPUT "${check}" CONTENT "${content}")
  add_library(quillet_${layer}_headers OBJECT "${check}")
  target_include_directories(quillet_${layer}_headers PRIVATE "${tree}")
  # The archive's headers include minizip's.
  target_link_libraries(quillet_${layer}_headers PRIVATE minizip)
endfunction()

# A layer above the pure core: the .cpp files of its folder that are not in the pure core (nor in
# EXCLUDE), compiled against its tree and linking the layers below it named in LINKS. A layer whose
# files are all in the pure core is an interface to the layers it links.
function(quillet_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${QUILLET_TOP}/${layer}/*.cpp")
  list(TRANSFORM arg_EXCLUDE PREPEND "${QUILLET_TOP}/")
  list(REMOVE_ITEM sources ${QUILLET_PURE_SOURCES} ${arg_EXCLUDE})
  quillet_layer_tree(${layer} tree)
  if(sources)
    add_library(quillet_${layer} STATIC ${sources})
    target_include_directories(quillet_${layer} PRIVATE "${tree}")
    target_compile_options(quillet_${layer} PRIVATE -Wall -Wextra)
    target_link_libraries(quillet_${layer} PUBLIC ${arg_LINKS})
  else()
    add_library(quillet_${layer} INTERFACE)
    target_link_libraries(quillet_${layer} INTERFACE ${arg_LINKS})
  endif()
  quillet_layer_headers(${layer})
  add_dependencies(quillet_${layer} quillet_${layer}_headers)
endfunction()
