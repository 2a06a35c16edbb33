# The web page: the libraries of the desktop build (platform, game, engine, the front ends'
# common part), compiled to WebAssembly by Emscripten, with the web front end in place of the
# window, the driver and the desktop's save file and command line. Configured through the "web"
# preset into build-web/; the page lands in build-web/site/.

set(FD_WEB_SITE ${CMAKE_BINARY_DIR}/site)

file(GLOB FD_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/frontends/web/*.cpp)
add_executable(fourdoors ${FD_WEB_SOURCES})
target_link_libraries(fourdoors PRIVATE fd_frontend_common fd_game fd_engine fd_platform)
set(FD_WEB_OWN_CODE ON)
fd_warnings(fourdoors)
unset(FD_WEB_OWN_CODE)

set_target_properties(fourdoors PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${FD_WEB_SITE})
# Emscripten's JavaScript passes need Debian's node modules (acorn), which a node from
# elsewhere does not look for.
if(EXISTS /usr/share/nodejs/acorn)
  set_property(TARGET fourdoors PROPERTY RULE_LAUNCH_LINK
    "${CMAKE_COMMAND} -E env --modify NODE_PATH=path_list_prepend:/usr/share/nodejs --")
endif()
target_link_options(fourdoors PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # FS: the content's JSON written under /content, should the compact form not start the game.
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,HEAPU8,HEAPF32,FS
  -sFORCE_FILESYSTEM=1)

# The module's data is the scenes' compact form, written and checked against content/ by the
# desktop build's fd_pack_content (tools/build-web.sh passes it): the page hands it to the game,
# which decodes the start scene from it and the other scenes when first loaded.
set(FD_WEB_COMPACT "" CACHE FILEPATH "The compact form of content/ written by the desktop build")
if(NOT FD_WEB_COMPACT)
  message(FATAL_ERROR "the page needs the compact form of content/: build it with tools/build-web.sh")
endif()
add_custom_command(OUTPUT ${FD_WEB_SITE}/fourdoors.data
  COMMAND ${CMAKE_COMMAND} -E copy ${FD_WEB_COMPACT} ${FD_WEB_SITE}/fourdoors.data
  DEPENDS ${FD_WEB_COMPACT})
set(FD_WEB_PAGE_OUT ${FD_WEB_SITE}/fourdoors.data)

# The page itself: the HTML and the painter and loop scripts, copied beside the module.
file(GLOB FD_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/frontends/web/page/*)
# The page and the service worker are templates that frontends/web/pack_site.py fills in with
# the build's version once everything else is in place (tools/build-web.sh runs it).
list(REMOVE_ITEM FD_WEB_PAGE ${CMAKE_SOURCE_DIR}/frontends/web/page/index.html
                             ${CMAKE_SOURCE_DIR}/frontends/web/page/sw.js)
foreach(file ${FD_WEB_PAGE})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${FD_WEB_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${FD_WEB_SITE}/${name}
    DEPENDS ${file})
  list(APPEND FD_WEB_PAGE_OUT ${FD_WEB_SITE}/${name})
endforeach()
# The content's catalogue, for the page's own messages in the player's language.
add_custom_command(OUTPUT ${FD_WEB_SITE}/ja.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/content/ja.json ${FD_WEB_SITE}/ja.json
  DEPENDS ${CMAKE_SOURCE_DIR}/content/ja.json)
list(APPEND FD_WEB_PAGE_OUT ${FD_WEB_SITE}/ja.json)
add_custom_target(web_page ALL DEPENDS ${FD_WEB_PAGE_OUT})
