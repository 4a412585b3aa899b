# Run by cpack: the package's Depends from what the programs link and the
# libraries they open at run time, and its Recommends from what the SDL
# module links beyond that, as dpkg-shlibdeps finds them on the built files
# (and, for a library opened by its soname, its package's shlibs file).

function(qx_shlibdeps output)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/qx_shlibdeps)
  file(MAKE_DIRECTORY ${scratch}/debian)
  file(TOUCH ${scratch}/debian/control)
  execute_process(COMMAND env LC_ALL=C dpkg-shlibdeps -O ${ARGN}
                  WORKING_DIRECTORY ${scratch} OUTPUT_VARIABLE found ERROR_VARIABLE why RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-shlibdeps: ${why}")
  endif()
  string(REGEX REPLACE ".*shlibs:Depends=([^\n]*).*" "\\1" found "${found}")
  set(${output} "${found}" PARENT_SCOPE)
endfunction()

# The dependency the shlibs file of the package holding library gives for it.
function(qx_opened_library library output)
  get_filename_component(soname ${library} NAME)
  if(NOT soname MATCHES "^(.+)\\.so\\.(.+)$")
    message(FATAL_ERROR "${library} is named with no soname version")
  endif()
  # Fields apart by blanks or tabs, as each package writes them.
  string(REPLACE "." "\\." version "${CMAKE_MATCH_2}")
  set(prefix "^${CMAKE_MATCH_1}[ \t]+${version}[ \t]+")
  # By its folder's name and its own: with /lib merged into /usr/lib the
  # package may list it under either.
  get_filename_component(folder ${library} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  execute_process(COMMAND dpkg-query -S "*/${folder}/${soname}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed)
  string(REGEX REPLACE "\n.*" "" owner "${owner}")
  string(REGEX REPLACE ":[^:]*$" "" owner "${owner}")
  if(NOT failed)
    execute_process(COMMAND dpkg-query --control-path ${owner} shlibs OUTPUT_VARIABLE shlibs
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  endif()
  if(failed OR NOT EXISTS "${shlibs}")
    message(FATAL_ERROR "no package's shlibs file names ${library}")
  endif()
  file(STRINGS ${shlibs} entry REGEX "${prefix}")
  string(REGEX REPLACE "${prefix}" "" entry "${entry}")
  set(${output} "${entry}" PARENT_SCOPE)
endfunction()

qx_shlibdeps(qx_depends ${QX_PACKAGE_PROGRAMS})
foreach(library ${QX_PACKAGE_OPENED})
  qx_opened_library(${library} entry)
  string(APPEND qx_depends ", ${entry}")
endforeach()
qx_shlibdeps(qx_module_depends ${QX_PACKAGE_MODULE})

# The module's libraries that the programs do not need already.
string(REPLACE ", " ";" qx_depends_list "${qx_depends}")
string(REPLACE ", " ";" qx_module_list "${qx_module_depends}")
set(qx_needed_names)
foreach(entry ${qx_depends_list})
  string(REGEX REPLACE " .*" "" name "${entry}")
  list(APPEND qx_needed_names ${name})
endforeach()
set(qx_recommends)
foreach(entry ${qx_module_list})
  string(REGEX REPLACE " .*" "" name "${entry}")
  if(NOT name IN_LIST qx_needed_names)
    list(APPEND qx_recommends "${entry}")
  endif()
endforeach()
list(APPEND qx_recommends "${QX_OTHER_RECOMMENDS}")
string(REPLACE ";" ", " qx_recommends "${qx_recommends}")

set(CPACK_DEBIAN_PACKAGE_DEPENDS "${qx_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${qx_recommends}")
