# The browser build (emscripten, preset "web", folder build-web/): the runtime, the
# framework, the lesson programs, the driver and the browser host, linked into the
# course player (course_player.js and .wasm) beside the page's own files in
# build-web/player/. Left out, because a browser cannot have them: PNG files (png.cpp, screen_png.cpp),
# the printer command (printer_command.cpp), the PDF sink, SDL2, CLI11 and the tests.
# Nothing of them is replaced by a stand-in; the player simply never calls them. The
# writing of the course bundle (course_bundle.cpp) is the command's, not the player's.

# The player goes over the wire: it is built for size, -Oz and link-time optimisation
# (bench/README.md says what each step saved).
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")

# Exceptions carry the run-time's errors; ASYNCIFY lets the programs' waiting loops
# hand control back to the page unchanged.
add_compile_options(-fexceptions -flto)
add_link_options(-fexceptions -flto)
# The emscripten linker runs its tools on the machine's node, with Debian's modules:
# the one place NODE_PATH is set, so that a build by any means (the preset, scripts/build,
# cmake --build) links. Configuring needs no node (the toolchain takes the compiler as it is).
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# toml++ is used header-only: only its folder is put on the include path, since the
# rest of /usr/include belongs to the native C library.
find_path(TOMLPP_DIR toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(toml_include ${CMAKE_BINARY_DIR}/toml_include)
file(MAKE_DIRECTORY ${toml_include})
file(CREATE_LINK ${TOMLPP_DIR}/toml++ ${toml_include}/toml++ SYMBOLIC)
add_library(tomlplusplus_headers INTERFACE)
target_include_directories(tomlplusplus_headers SYSTEM INTERFACE ${toml_include})
target_compile_definitions(tomlplusplus_headers INTERFACE TOML_HEADER_ONLY=1)

course_library(runtime framework/runtime EXCLUDE png.cpp screen_png.cpp printer_command.cpp)
course_library(browser hosts/browser DEPS runtime EXCLUDE course_bundle.cpp)
# The page calls (EM_JS) are imports, not symbols an archive would be searched for:
# they go straight into the player.
course_library(browser_page hosts/browser/page DEPS browser framework EXCLUDE page_calls.cpp)
course_library(framework framework DEPS runtime)
course_library(course_driver course_driver DEPS framework tomlplusplus_headers)
# The script's TOML parser goes without exceptions (it reports errors as values): its
# calls for each character then go straight to the reader, not through an invoke_.
set_source_files_properties(course_driver/script_toml.cpp PROPERTIES COMPILE_OPTIONS -fno-exceptions)
course_programs()

set(player_dir ${CMAKE_BINARY_DIR}/player)
add_executable(course_player app/programs.cpp ${COURSE_PROGRAM_REGISTRY} app/course_session.cpp app/run_failure.cpp
               app/browser/player_main.cpp hosts/browser/page/page_calls.cpp)
course_include_path(course_player course app PRIVATE)
target_link_libraries(course_player PRIVATE browser_page course_driver ${COURSE_PROGRAMS})
# ASYNCIFY instruments every function that may be on the stack when the player
# waits (page_wait), which with exceptions (each call that may throw goes through an
# invoke_ import) and virtual calls is nearly all of them: it made the wasm half again
# as large. never_waits.txt names what can never be on that stack, and so is left as
# it is: the course's reading (toml++, the script, the text), the progress value made
# and read, the standard library's strings, containers, streams and locale, the
# rendering and the screen's text; none of it calls a program, a host or a
# std::function, which are what can wait. A function named there that did wait would
# wreck the run where it waited (the browser tests walk every program).
# emmalloc: a smaller malloc, as fast as this player needs.
set(never_waits ${CMAKE_CURRENT_LIST_DIR}/never_waits.txt)
set_property(TARGET course_player APPEND PROPERTY LINK_DEPENDS ${never_waits})
target_link_options(course_player PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_REMOVE=@${never_waits} -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sMODULARIZE -sEXPORT_NAME=createCoursePlayer -sINVOKE_RUN=0
  -sFORCE_FILESYSTEM -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString,HEAP32,HEAPU8
  # What the page asks of the player (page_rules.h).
  -sEXPORTED_FUNCTIONS=_main,_player_blink,_player_steady,_player_frame,_player_picture,_player_text,_player_deliver)
set_target_properties(course_player PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${player_dir} SUFFIX .js)

# The page's own files go beside the player as they are, and with them the LMS's side of
# the page (lms/page/), which the page loads when it runs in an LMS.
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/hosts/browser/page/*.html
     ${CMAKE_SOURCE_DIR}/hosts/browser/page/*.js ${CMAKE_SOURCE_DIR}/hosts/browser/page/*.css
     ${CMAKE_SOURCE_DIR}/lms/page/*.js)
set(page_copies)
foreach(page_file IN LISTS page_files)
  get_filename_component(name ${page_file} NAME)
  add_custom_command(OUTPUT ${player_dir}/${name} DEPENDS ${page_file}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_file} ${player_dir}/${name})
  list(APPEND page_copies ${player_dir}/${name})
endforeach()
add_custom_target(player_page ALL DEPENDS ${page_copies})

# What a browser reports for each named key (key_events.json) goes beside them as a
# module for keys.js; the test typists read the JSON itself.
set(key_events_json ${CMAKE_SOURCE_DIR}/hosts/browser/page/key_events.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${key_events_json})
file(READ ${key_events_json} key_events)
file(CONFIGURE OUTPUT ${player_dir}/key_events.js
     CONTENT "// Made from hosts/browser/page/key_events.json by the web build.\nexport default ${key_events};\n" @ONLY)
