# The page: index.html, the program as veltrino.js + veltrino.wasm, and the assets the native step
# built packed as veltrino.data with its loader veltrino-data.js, all in ${CMAKE_BINARY_DIR}/page.
# The sounds, which the first screen does not need, are a package of their own
# (veltrino-sounds.data, veltrino-sounds-data.js) that the page fetches once that screen shows.
set(page_dir "${CMAKE_BINARY_DIR}/page")
set_target_properties(veltrino PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${page_dir}")

# SDL's audio for the browser calls helpers emscripten's own SDL port brings; a "$" passed inline
# does not survive CMake and Ninja, so the list goes in a file.
set(library_funcs "${CMAKE_CURRENT_BINARY_DIR}/library_funcs.json")
file(WRITE "${library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(veltrino PRIVATE
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,lengthBytesUTF8,stringToUTF8,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}")

# The assets as the native step left them; the build folders beside them stay out.
set(asset_folders "")
foreach(folder IN ITEMS textures fonts pex)
  list(APPEND asset_folders "${VELTRINO_ASSET_DIR}/${folder}@/assets/${folder}")
endforeach()
find_program(VELTRINO_FILE_PACKAGER file_packager.py PATHS /usr/share/emscripten/tools REQUIRED)
add_custom_target(veltrino_page_data
  COMMAND python3 "${VELTRINO_FILE_PACKAGER}" "${page_dir}/veltrino.data" --preload ${asset_folders}
          "--js-output=${page_dir}/veltrino-data.js"
  COMMAND python3 "${VELTRINO_FILE_PACKAGER}" "${page_dir}/veltrino-sounds.data"
          --preload "${VELTRINO_ASSET_DIR}/audio@/assets/audio" "--js-output=${page_dir}/veltrino-sounds-data.js"
  COMMENT "Packing the assets into ${page_dir}/veltrino.data and the sounds into veltrino-sounds.data"
  VERBATIM)
add_dependencies(veltrino_page_data veltrino_assets)

set(page_sources "${CMAKE_CURRENT_LIST_DIR}/index.html")
add_custom_target(veltrino_page ALL
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${page_sources} "${page_dir}"
  DEPENDS ${page_sources}
  COMMENT "The page is in ${page_dir}"
  VERBATIM)
add_dependencies(veltrino_page veltrino veltrino_page_data)
