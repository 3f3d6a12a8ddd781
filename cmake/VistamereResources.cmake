# Resources as data inside module files.
#
#   vistamere_add_resources(NAME MANIFEST file.rsrc [INCLUDE dir...] [DEPENDS target-or-file...])
#       compiles the manifest with rescomp into one blob, NAME.res, whenever
#       the manifest or a file it names changes; a relative file name not
#       found beside the manifest is looked for in the INCLUDE folders (for
#       files the build makes, such as type libraries), and DEPENDS names
#       what must be built first;
#   vistamere_embed_resources(TARGET NAME)
#       puts that blob into TARGET's file, in the ELF section
#       ".standin.rsrc", where the platform's resource functions find it.
#       The section is not loaded into memory: it is read from the file, so
#       resources can be read without running the module.
#
# A target may embed several blobs; they follow one another in the section.

set(VISTAMERE_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)

function(vistamere_add_resources name)
  cmake_parse_arguments(RES "" "MANIFEST" "INCLUDE;DEPENDS" ${ARGN})
  if(NOT RES_MANIFEST)
    message(FATAL_ERROR "vistamere_add_resources(${name}): MANIFEST is required")
  endif()
  get_filename_component(manifest ${RES_MANIFEST} ABSOLUTE)
  set(blob ${VISTAMERE_RESOURCE_DIR}/${name}.res)
  set(depfile ${VISTAMERE_RESOURCE_DIR}/${name}.res.d)
  set(asm ${VISTAMERE_RESOURCE_DIR}/${name}.res.S)
  set(search)
  foreach(dir ${RES_INCLUDE})
    list(APPEND search -I ${dir})
  endforeach()
  file(MAKE_DIRECTORY ${VISTAMERE_RESOURCE_DIR})
  add_custom_command(
    OUTPUT ${blob}
    COMMAND rescomp -o ${blob} --depfile ${depfile} ${search} ${manifest}
    DEPENDS rescomp ${manifest} ${RES_DEPENDS}
    DEPFILE ${depfile}
    COMMENT "Compiling resources ${name}"
    VERBATIM)
  file(CONFIGURE OUTPUT ${asm} CONTENT
"// Generated: the resource blob ${name}, in the module's resource section.
  .section .standin.rsrc,\"\",@progbits
  .balign 8
  .incbin \"${blob}\"
  .section .note.GNU-stack,\"\",@progbits
" @ONLY)
  add_custom_target(${name}_resources DEPENDS ${blob})
  set_target_properties(${name}_resources PROPERTIES
    VISTAMERE_RESOURCE_BLOB ${blob}
    VISTAMERE_RESOURCE_ASM ${asm})
endfunction()

function(vistamere_embed_resources target name)
  if(NOT TARGET ${name}_resources)
    message(FATAL_ERROR "vistamere_embed_resources(${target}): no resources named ${name}")
  endif()
  get_target_property(blob ${name}_resources VISTAMERE_RESOURCE_BLOB)
  get_target_property(asm ${name}_resources VISTAMERE_RESOURCE_ASM)
  target_sources(${target} PRIVATE ${asm})
  # The assembler reads the blob through .incbin: rebuild when it changes.
  set_source_files_properties(${asm} TARGET_DIRECTORY ${target} PROPERTIES
    LANGUAGE ASM OBJECT_DEPENDS ${blob})
  add_dependencies(${target} ${name}_resources)
endfunction()
