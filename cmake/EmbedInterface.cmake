# The built interface travels inside the executable: embed_gen compresses the
# folder into one generated source, compiled into a library of its own.
include_guard(GLOBAL)

# The generator runs on the build machine, so it is built once, whatever
# calls scoreharbour_embed_interface() later.
if(NOT TARGET embed_gen)
  add_executable(embed_gen ${CMAKE_SOURCE_DIR}/tools/embed_gen.cpp)
  target_include_directories(embed_gen PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(embed_gen PRIVATE PkgConfig::BROTLI)
endif()

# scoreharbour_embed_interface(TARGET INTERFACE_DIR)
# Defines the STATIC library TARGET holding interface_files(), regenerated
# whenever a file under INTERFACE_DIR is added, removed or changed.
function(scoreharbour_embed_interface target interface_dir)
  if(NOT IS_DIRECTORY "${interface_dir}")
    message(FATAL_ERROR
      "The built interface folder ${interface_dir} is missing: build the interface first with "
      "`npm --prefix ui run build`.")
  endif()
  if(NOT EXISTS "${interface_dir}/index.html")
    message(FATAL_ERROR
      "The built interface folder ${interface_dir} has no index.html: build the interface first with "
      "`npm --prefix ui run build`.")
  endif()

  # CONFIGURE_DEPENDS re-globs at build time, so an interface rebuilt under
  # new hashed file names is picked up without re-running CMake by hand.
  file(GLOB_RECURSE interface_files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${interface_dir}/*")

  set(generated_dir "${CMAKE_BINARY_DIR}/generated")
  set(generated_source "${generated_dir}/interface_files.cpp")
  file(MAKE_DIRECTORY "${generated_dir}")
  add_custom_command(
    OUTPUT "${generated_source}"
    COMMAND embed_gen "${interface_dir}" "${generated_source}"
    DEPENDS embed_gen ${interface_files}
    COMMENT "Embedding the built interface from ${interface_dir}"
    VERBATIM)

  add_library(${target} STATIC "${generated_source}")
  target_link_libraries(${target} PUBLIC scoreharbour_core)
  # The file data are long string literals: far faster to compile than brace
  # lists, but longer than the minimum the standard asks compilers to accept.
  target_compile_options(${target} PRIVATE -Wno-overlength-strings)
endfunction()

# The host tests run the real generator; hand them its path and make sure it
# is built first. Deferred because host_tests is defined after this file.
function(_scoreharbour_wire_embed_gen_into_tests)
  if(TARGET host_tests)
    target_compile_definitions(host_tests PRIVATE SCOREHARBOUR_EMBED_GEN="$<TARGET_FILE:embed_gen>")
    add_dependencies(host_tests embed_gen)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _scoreharbour_wire_embed_gen_into_tests)
