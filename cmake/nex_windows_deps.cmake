# The libraries of the Windows cross build. Debian ships no MinGW build of them, so they come from
# source: the header-only ones from the host's headers, pugixml from its Debian source package
# (fetched by scripts/install-deps), GoogleTest from Debian's source copy.

# Only the two header folders are exposed: a plain -I/usr/include would hand the Linux C library's
# headers to the Windows compiler.
set(nex_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${nex_host_headers})
foreach(folder nlohmann CLI)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps.")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${nex_host_headers}/${folder} SYMBOLIC)
endforeach()
add_library(nex_host_headers INTERFACE)
target_include_directories(nex_host_headers SYSTEM INTERFACE ${nex_host_headers})
add_library(nlohmann_json::nlohmann_json ALIAS nex_host_headers)
add_library(CLI11::CLI11 ALIAS nex_host_headers)

set(NEX_PUGIXML_SOURCE ${PROJECT_SOURCE_DIR}/build/deps/pugixml CACHE PATH
    "pugixml's source folder (the one holding src/pugixml.cpp)")
if(NOT EXISTS ${NEX_PUGIXML_SOURCE}/src/pugixml.cpp)
  message(FATAL_ERROR "pugixml's source is not in ${NEX_PUGIXML_SOURCE}: run scripts/install-deps.")
endif()
add_library(nex_pugixml STATIC ${NEX_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(nex_pugixml SYSTEM PUBLIC ${NEX_PUGIXML_SOURCE}/src)
add_library(pugixml::pugixml ALIAS nex_pugixml)

if(NEX_BUILD_TESTS)
  set(NEX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
  if(NOT EXISTS ${NEX_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's source is not in ${NEX_GOOGLETEST_SOURCE}: run scripts/install-deps.")
  endif()
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${NEX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
