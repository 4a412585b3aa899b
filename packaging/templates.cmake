# Installed files that name installed paths (the manual pages, the desktop
# entries) are templates, filled for the prefix they end up under. The build
# fills them once for its own prefix (`man -l build/man/vyk.6`); installing
# fills them again for the prefix `cmake --install --prefix` or the package is
# given, so a tree installed elsewhere names itself. Read at configure time
# and by the install script, which sets the same variables.
#
#   QX_VERSION       the project's version
#   QX_DATADIR       GNU data directory, relative to the prefix
#   QX_PACKAGE_NAME  the package's name: its folder in the data directory
#   QX_GZIP          gzip, for the manual pages
#
# In the templates: @PROJECT_VERSION@, @QX_DISK_DIR@ (the demo disk's full
# path), and for desktop entries @QX_MENU_EXEC@ and @QX_DISK_EXEC@ (the
# loader's and the disk's full paths as Exec arguments).

# path as one argument of a desktop entry's Exec key: quoted when it holds
# anything but the plainest characters, with the key's own escapes.
function(qx_exec_argument path out)
  string(REPLACE "%" "%%" arg "${path}")
  if(arg MATCHES "[^A-Za-z0-9_./+%-]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" arg "${arg}")
    set(arg "\"${arg}\"")
  endif()
  # The key's value is itself a string with escapes: every backslash doubled.
  string(REPLACE "\\" "\\\\" arg "${arg}")
  set(${out} "${arg}" PARENT_SCOPE)
endfunction()

# Fills each template (NAME.in) for the tree at prefix, whose programs are in
# prefix/bindir, into output_dir/NAME.
function(qx_fill_templates prefix bindir output_dir)
  set(PROJECT_VERSION ${QX_VERSION})
  set(QX_DISK_DIR ${prefix}/${QX_DATADIR}/${QX_PACKAGE_NAME}/disk)
  qx_exec_argument(${prefix}/${bindir}/qx-menu QX_MENU_EXEC)
  qx_exec_argument(${QX_DISK_DIR} QX_DISK_EXEC)
  foreach(template ${ARGN})
    get_filename_component(name ${template} NAME)
    string(REGEX REPLACE "\\.in$" "" name ${name})
    configure_file(${template} ${output_dir}/${name} @ONLY)
  endforeach()
endfunction()

# Fills the manual pages and desktop entries for the final prefix and installs
# them under the prefix being installed to now (a staging tree for a package):
# pages compressed as Debian wants them (-n: no name or time stamp inside, so
# that rebuilds are byte-identical), modes fixed whatever the umask.
# work_root holds a folder of this install's own, so that installs of one build
# that run at once (to other prefixes) never fill each other's copies.
function(qx_install_filled prefix bindir work_root)
  string(RANDOM LENGTH 16 unique)
  set(work_dir ${work_root}/${unique})
  file(REMOVE_RECURSE ${work_dir})
  qx_fill_templates(${prefix} ${bindir} ${work_dir}/man ${QX_MAN_TEMPLATES})
  qx_fill_templates(${prefix} ${bindir} ${work_dir}/applications ${QX_DESKTOP_TEMPLATES})
  file(GLOB pages ${work_dir}/man/*)
  foreach(page ${pages})
    execute_process(COMMAND ${QX_GZIP} -9n ${page} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot compress ${page}")
    endif()
  endforeach()
  file(GLOB pages ${work_dir}/man/*.gz)
  file(GLOB entries ${work_dir}/applications/*)
  set(modes PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(INSTALL ${pages} DESTINATION ${CMAKE_INSTALL_PREFIX}/${QX_MANDIR}/man6 ${modes})
  file(INSTALL ${entries} DESTINATION ${CMAKE_INSTALL_PREFIX}/${QX_DATADIR}/applications ${modes})
  file(REMOVE_RECURSE ${work_dir})
endfunction()
