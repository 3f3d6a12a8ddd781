# Type libraries: IDL compiled into type-library files (the "MSFT" format)
# by the system's IDL compiler, widl of mingw-w64-tools, run as a build tool.
#
#   vistamere_add_typelib(NAME IDL file.idl [DEPENDS file...])
#       compiles file.idl into ${VISTAMERE_TYPELIB_DIR}/NAME.tlb (target
#       NAME_typelib) whenever the IDL, the platform's base IDL or a DEPENDS
#       file changes, and sets NAME_TYPELIB_FILE in the caller's scope. The
#       library is written for 32-bit Windows (SYS_WIN32). The IDL starts
#       with `import "standin_base.idl";` (the platform's declarations of the
#       automation types, IUnknown, IDispatch, IFontDisp) and its library
#       block with `importlib("stdole2.tlb");`, as on the real platform.
#       A dispatch interface (dispinterface) declared inside the library
#       block must come after the block has named an interface derived from
#       IDispatch (`interface IApplication;`), or be declared before the
#       block: else this widl writes a second reference to IDispatch without
#       its GUID (and warns "duplicate uuid"), and the bases of the library's
#       interfaces cannot be found.
#
# A module carries the library as resource TYPELIB 1: its manifest lists
# `TYPELIB 1 NAME.tlb`, found through the manifest's INCLUDE folders:
#
#   vistamere_add_typelib(vistamere IDL ${CMAKE_CURRENT_SOURCE_DIR}/automation/vistamere.idl)
#   vistamere_add_resources(vistamere MANIFEST resources/vistamere.rsrc
#                           INCLUDE ${VISTAMERE_TYPELIB_DIR} DEPENDS vistamere_typelib)
#
# The platform's own stdole2.tlb (library "stdole" 2.0, compiled from
# platform/com/idl/standin_base.idl) lies in ${VISTAMERE_SYSTEM_TYPELIB_DIR},
# the folder of the platform's libraries, where LoadTypeLib finds a library
# named without a folder, as the real platform finds its system folder's.

find_program(VISTAMERE_WIDL NAMES x86_64-w64-mingw32-widl widl REQUIRED)

set(VISTAMERE_TYPELIB_DIR ${CMAKE_BINARY_DIR}/typelib)
set(VISTAMERE_SYSTEM_TYPELIB_DIR ${CMAKE_BINARY_DIR}/lib)
set(VISTAMERE_BASE_IDL_DIR ${CMAKE_SOURCE_DIR}/platform/com/idl)
set(VISTAMERE_STDOLE_TYPELIB ${VISTAMERE_SYSTEM_TYPELIB_DIR}/stdole2.tlb)

# Only our own declarations: --nostdinc keeps the compiler's bundled IDL
# files out, -I and -L name the platform's base IDL and stdole2.tlb.
set(VISTAMERE_WIDL_OPTIONS --nostdinc --win32 -I ${VISTAMERE_BASE_IDL_DIR})

file(MAKE_DIRECTORY ${VISTAMERE_TYPELIB_DIR} ${VISTAMERE_SYSTEM_TYPELIB_DIR})
add_custom_command(
  OUTPUT ${VISTAMERE_STDOLE_TYPELIB}
  COMMAND ${VISTAMERE_WIDL} ${VISTAMERE_WIDL_OPTIONS} -DSTANDIN_STDOLE_LIBRARY -t
          -o ${VISTAMERE_STDOLE_TYPELIB} ${VISTAMERE_BASE_IDL_DIR}/standin_base.idl
  DEPENDS ${VISTAMERE_BASE_IDL_DIR}/standin_base.idl
  WORKING_DIRECTORY ${VISTAMERE_SYSTEM_TYPELIB_DIR}
  COMMENT "Compiling the platform's stdole2.tlb"
  VERBATIM)
add_custom_target(standin_stdole_typelib DEPENDS ${VISTAMERE_STDOLE_TYPELIB})

function(vistamere_add_typelib name)
  cmake_parse_arguments(TLB "" "IDL" "DEPENDS" ${ARGN})
  if(NOT TLB_IDL)
    message(FATAL_ERROR "vistamere_add_typelib(${name}): IDL is required")
  endif()
  get_filename_component(idl ${TLB_IDL} ABSOLUTE)
  get_filename_component(idl_dir ${idl} DIRECTORY)
  set(tlb ${VISTAMERE_TYPELIB_DIR}/${name}.tlb)
  # widl leaves a header beside its output unless told where: it goes into
  # a folder of its own, with the compiler's temporary files.
  set(work ${VISTAMERE_TYPELIB_DIR}/${name}.work)
  file(MAKE_DIRECTORY ${work})
  add_custom_command(
    OUTPUT ${tlb}
    COMMAND ${VISTAMERE_WIDL} ${VISTAMERE_WIDL_OPTIONS} -I ${idl_dir} -L ${VISTAMERE_SYSTEM_TYPELIB_DIR}
            -t -o ${tlb} ${idl}
    DEPENDS ${idl} ${VISTAMERE_BASE_IDL_DIR}/standin_base.idl ${VISTAMERE_STDOLE_TYPELIB} ${TLB_DEPENDS}
    WORKING_DIRECTORY ${work}
    COMMENT "Compiling type library ${name}.tlb"
    VERBATIM)
  add_custom_target(${name}_typelib DEPENDS ${tlb})
  add_dependencies(${name}_typelib standin_stdole_typelib)
  set(${name}_TYPELIB_FILE ${tlb} PARENT_SCOPE)
endfunction()
