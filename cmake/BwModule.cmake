# The header tool writes a generated source and a generated header for every header of a module (trivial when the
# header declares no reflected type), so a header that gains a reflected type needs no re-configure.
set(BW_HEADER_TOOL ${CMAKE_SOURCE_DIR}/Engine/Object/HeaderTool/BwHeaderTool.py)

# Runs the header tool over the headers under DIR as module NAME: OUT_SOURCES gets the generated sources to
# compile, OUT_INCLUDE the folder of the generated headers ("X.generated.h" is included by file name). The
# module's own sources go in too: the tool checks their GetLifetimeReplicatedProps lists against the headers.
# An extra argument names the script package the types are found under (the module's own name otherwise): the
# game plug-in's layers are libraries of their own, and their types all stand under /Script/BwCore.
function(bw_reflect NAME DIR HEADERS SOURCES OUT_SOURCES OUT_INCLUDE)
    set(package_args "")
    if(ARGC GREATER 6)
        set(package_args --package ${ARGV6})
    endif()
    set(gen_dir ${CMAKE_BINARY_DIR}/Generated/${NAME})
    set(generated "")
    set(generated_headers "")
    set(list_text "")
    foreach(h IN LISTS HEADERS)
        file(RELATIVE_PATH rel ${DIR} ${h})
        get_filename_component(base ${h} NAME_WE)
        list(APPEND generated ${gen_dir}/${rel}.gen.cpp)
        list(APPEND generated_headers ${gen_dir}/Inc/${base}.generated.h)
        string(APPEND list_text "${rel}\n")
    endforeach()
    # Headers of the same file name share one (trivial) generated header; the tool refuses two reflected ones.
    list(REMOVE_DUPLICATES generated_headers)
    file(WRITE ${gen_dir}/headers.txt.in "${list_text}")
    configure_file(${gen_dir}/headers.txt.in ${gen_dir}/headers.txt COPYONLY)
    string(REPLACE ";" "\n" source_text "${SOURCES}")
    file(WRITE ${gen_dir}/sources.txt.in "${source_text}\n")
    configure_file(${gen_dir}/sources.txt.in ${gen_dir}/sources.txt COPYONLY)
    if(generated)
        add_custom_command(
            OUTPUT ${generated} ${generated_headers}
            COMMAND ${Python3_EXECUTABLE} ${BW_HEADER_TOOL} --module ${NAME} --root ${DIR} --out ${gen_dir}
                    --list ${gen_dir}/headers.txt --sources ${gen_dir}/sources.txt ${package_args}
            DEPENDS ${BW_HEADER_TOOL} ${HEADERS} ${SOURCES} ${gen_dir}/headers.txt ${gen_dir}/sources.txt
            COMMENT "Reflecting ${NAME}"
            VERBATIM)
        # The tool reads only this module's files, so it waits for nothing: driven from a target of its own, its
        # run does not wait (as a command of the library would) for the lower libraries to link, and the layers
        # compile side by side instead of one after another.
        add_custom_target(${NAME}Reflect DEPENDS ${generated} ${generated_headers})
    endif()
    set(${OUT_SOURCES} ${generated} PARENT_SCOPE)
    set(${OUT_INCLUDE} ${gen_dir}/Inc PARENT_SCOPE)
endfunction()

# OUT gets the include names (paths under one of ROOTS, as a source names them) of the headers that include HEADER
# directly or through one another, HEADER among them.
function(bw_find_includers OUT HEADER)
    cmake_parse_arguments(F "" "" "ROOTS" ${ARGN})
    set(names "")
    foreach(root IN LISTS F_ROOTS)
        file(GLOB_RECURSE root_headers ${root}/*.h)
        foreach(h IN LISTS root_headers)
            file(RELATIVE_PATH name ${root} ${h})
            bw_quoted_includes(lines ${h})
            string(MAKE_C_IDENTIFIER "${name}" key)
            set(includes_${key} ${lines})
            list(APPEND names ${name})
        endforeach()
    endforeach()
    set(found ${HEADER})
    set(grew TRUE)
    while(grew)
        set(grew FALSE)
        foreach(name IN LISTS names)
            if(name IN_LIST found)
                continue()
            endif()
            string(MAKE_C_IDENTIFIER "${name}" key)
            foreach(included IN LISTS includes_${key})
                if(included IN_LIST found)
                    list(APPEND found ${name})
                    set(grew TRUE)
                    break()
                endif()
            endforeach()
        endforeach()
    endwhile()
    set(${OUT} ${found} PARENT_SCOPE)
endfunction()

# The include names of the headers a file includes in quotes.
function(bw_quoted_includes OUT FILE)
    file(STRINGS ${FILE} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    list(TRANSFORM lines REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1")
    set(${OUT} ${lines} PARENT_SCOPE)
endfunction()

# Batches each module's sources that include any of HEADERS (include names) apart from the rest, in unity batches of
# the batch size of the module's objects: a change to one of those headers then recompiles the batches of its readers
# only, not batches of files that merely sit beside one. A generated source counts as including the header it was
# generated from. The batches are laid when CMake configures; an include added since then costs build time, never
# correctness.
function(bw_batch_readers_apart)
    cmake_parse_arguments(B "" "" "MODULES;HEADERS" ${ARGN})
    foreach(module IN LISTS B_MODULES)
        set(target ${module}Objects)
        get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
        get_target_property(target_sources ${target} SOURCES)
        set(generated_root ${CMAKE_BINARY_DIR}/Generated/${module}/)
        set(readers "")
        set(others "")
        set(generated "")
        foreach(source IN LISTS target_sources)
            if(NOT source MATCHES "\\.cpp$")
                continue()
            endif()
            string(FIND "${source}" "${generated_root}" at)
            if(at EQUAL 0)
                string(LENGTH "${generated_root}" root_length)
                string(SUBSTRING "${source}" ${root_length} -1 name)
                string(REGEX REPLACE "\\.gen\\.cpp$" "" name "${name}")
                set(includes ${name})
                list(APPEND generated ${source})
            else()
                bw_quoted_includes(includes ${source})
            endif()
            set(reads FALSE)
            foreach(included IN LISTS includes)
                if(included IN_LIST B_HEADERS)
                    set(reads TRUE)
                    break()
                endif()
            endforeach()
            if(reads)
                list(APPEND readers ${source})
            else()
                list(APPEND others ${source})
            endif()
        endforeach()
        if(NOT readers)
            continue()
        endif()
        foreach(kind IN ITEMS readers others)
            # As many batches as the batch size gives for the sources of the tree, each of about the same size of
            # source (in pages of 4 KiB, so that a small edit seldom moves a file to another batch), so that no
            # batch costs much more than another to recompile. Generated sources, mostly empty and not yet written
            # when CMake first configures, count as none, so the batches stay the same once they are.
            set(total 0)
            set(count 0)
            set(sizes "")
            foreach(source IN LISTS ${kind})
                set(pages 0)
                if(NOT source IN_LIST generated)
                    file(SIZE ${source} bytes)
                    math(EXPR pages "(${bytes} + 4095) / 4096")
                    math(EXPR count "${count} + 1")
                endif()
                list(APPEND sizes ${pages})
                math(EXPR total "${total} + ${pages}")
            endforeach()
            math(EXPR batches "(${count} + ${size} - 1) / ${size}")
            if(batches EQUAL 0)
                set(batches 1)
            endif()
            math(EXPR last "${batches} - 1")
            set(before 0)
            foreach(source IN LISTS ${kind})
                list(POP_FRONT sizes pages)
                if(total GREATER 0)
                    math(EXPR batch "(2 * ${before} + ${pages}) * ${batches} / (2 * ${total})")
                else()
                    set(batch 0)
                endif()
                if(batch GREATER last)
                    set(batch ${last})
                endif()
                set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                    PROPERTIES UNITY_GROUP ${module}_${kind}_${batch})
                math(EXPR before "${before} + ${pages}")
            endforeach()
        endforeach()
        set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
    endforeach()
endfunction()

# One shared library per module: every source and header under DIR. With PARTS, only those folders (or single
# files, named without their extension) under DIR, and the library's include folder is one made at configure time
# holding only links to them: a layer of the game plug-in sees its own folders and, through the libraries it
# links, the lower layers' ones, so an include of a higher layer's header is not found. Such a library must link
# everything it calls (an upward call fails to link), except in the sanitised builds, whose runtime the program
# brings. PACKAGE is the script package its reflected types stand under.
#
# The module's code is compiled once, into the object library NAMEObjects, which the shared library links: the
# test programs load the shared libraries, and the game program links every module's objects itself
# (bw_link_modules). Whatever a module's compile needs (definitions, include folders, other libraries) is set on
# NAMEObjects; the shared library and the game take it from there.
function(bw_add_module NAME)
    cmake_parse_arguments(M "" "DIR;INCLUDE_ROOT;PACKAGE" "DEPS;LIBS;PARTS" ${ARGN})
    set(dir ${CMAKE_SOURCE_DIR}/${M_DIR})
    if(M_PARTS)
        set(sources "")
        set(headers "")
        set(layer_include ${CMAKE_BINARY_DIR}/LayerInclude/${NAME})
        file(REMOVE_RECURSE ${layer_include})
        file(MAKE_DIRECTORY ${layer_include})
        foreach(part IN LISTS M_PARTS)
            if(IS_DIRECTORY ${dir}/${part})
                file(GLOB_RECURSE part_sources CONFIGURE_DEPENDS ${dir}/${part}/*.cpp)
                file(GLOB_RECURSE part_headers CONFIGURE_DEPENDS ${dir}/${part}/*.h)
                file(CREATE_LINK ${dir}/${part} ${layer_include}/${part} SYMBOLIC)
            else()
                file(GLOB part_sources CONFIGURE_DEPENDS ${dir}/${part}.cpp)
                file(GLOB part_headers CONFIGURE_DEPENDS ${dir}/${part}.h)
                if(part_headers)
                    file(CREATE_LINK ${dir}/${part}.h ${layer_include}/${part}.h SYMBOLIC)
                endif()
            endif()
            if(NOT part_sources AND NOT part_headers)
                message(FATAL_ERROR "${NAME}: ${M_DIR}/${part} holds no source")
            endif()
            list(APPEND sources ${part_sources})
            list(APPEND headers ${part_headers})
        endforeach()
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
    endif()
    # The header tool's own tests and fixture headers live beside it but are no part of the library.
    list(FILTER sources EXCLUDE REGEX "/HeaderTool/")
    list(FILTER headers EXCLUDE REGEX "/HeaderTool/")

    bw_reflect(${NAME} ${dir} "${headers}" "${sources}" generated generated_include ${M_PACKAGE})

    if(NOT sources AND NOT generated)
        # A module that has no code yet still links.
        set(gen_dir ${CMAKE_BINARY_DIR}/Generated/${NAME})
        file(WRITE ${gen_dir}/Empty.cpp "")
        list(APPEND generated ${gen_dir}/Empty.cpp)
    endif()
    set(code ${NAME}Objects)
    add_library(${code} OBJECT ${sources} ${headers} ${generated})
    # Modules come lowest first, each after those it links.
    set_property(GLOBAL APPEND PROPERTY BW_MODULES_LOWEST_FIRST ${NAME})
    if(TARGET ${NAME}Reflect)
        add_dependencies(${code} ${NAME}Reflect)
    endif()
    if(M_PARTS)
        target_include_directories(${code} PUBLIC ${layer_include})
    elseif(M_INCLUDE_ROOT)
        target_include_directories(${code} PUBLIC ${CMAKE_SOURCE_DIR}/${M_INCLUDE_ROOT})
    else()
        target_include_directories(${code} PUBLIC ${dir})
    endif()
    target_include_directories(${code} PUBLIC ${generated_include})
    # The objects see the lower modules' headers through the lower modules' objects, so that a program linking
    # the objects links no shared library of ours.
    list(TRANSFORM M_DEPS APPEND Objects OUTPUT_VARIABLE deps_code)
    target_link_libraries(${code} PUBLIC ${deps_code} ${M_LIBS})
    target_compile_definitions(${code} PRIVATE BW_MODULE_NAME="${NAME}")
    set_target_properties(${code} PROPERTIES UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE 16)

    add_library(${NAME} SHARED)
    target_link_libraries(${NAME} PUBLIC ${code} ${M_DEPS})
    if(M_PARTS AND NOT BW_SANITIZE AND NOT BW_FUZZ)
        target_link_options(${NAME} PRIVATE LINKER:--no-undefined)
    endif()
    # A library is bound to the ones below it when the program loads, not when it links: a change inside a lower
    # library needs no relink of the ones above it (the programs still relink, and their link checks that every
    # library finds what it calls).
    set_target_properties(${NAME} PROPERTIES
        LINK_DEPENDS_NO_SHARED ON
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endfunction()

# Links every module's objects into the program TARGET, lowest module first, and no shared library of ours: the
# program's calls into the modules are bound when it links, and the loader maps only the system's libraries.
# The modules' static initialisers (their types, checks and the modules themselves registering) then run in the
# order of the objects: a lower module's before a higher one's, as when the shared libraries load.
function(bw_link_modules TARGET)
    get_property(modules GLOBAL PROPERTY BW_MODULES_LOWEST_FIRST)
    list(TRANSFORM modules APPEND Objects)
    target_link_libraries(${TARGET} PRIVATE ${modules})
    # A crash's backtrace names its functions from the dynamic symbol table, as it did the libraries' functions;
    # the program's own calls stay bound when it links.
    set_target_properties(${TARGET} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
