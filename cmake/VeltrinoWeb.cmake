# The browser build (emscripten, the libraries from scripts/build-web-deps). The asset builders are
# desktop programs: they run in a native tree of their own, whose output the page packs.

# C++ exceptions are off in emscripten unless asked for; WebAssembly's own kind costs least.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

set(VELTRINO_NATIVE_ASSET_TREE "${CMAKE_BINARY_DIR}/native-assets" CACHE PATH
    "Native build tree of the asset step whose output the page packs")
set(VELTRINO_ASSET_DIR "${VELTRINO_NATIVE_ASSET_TREE}/assets" CACHE INTERNAL "Folder the game's assets are built in")
# Configured once with the host's compilers (the environment has no emscripten in it), then built.
add_custom_target(veltrino_assets
  COMMAND sh -c "test -f '${VELTRINO_NATIVE_ASSET_TREE}/CMakeCache.txt' || env -u CC -u CXX '${CMAKE_COMMAND}' -S '${PROJECT_SOURCE_DIR}' -B '${VELTRINO_NATIVE_ASSET_TREE}' -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRINO_ASSETS_ONLY=ON -DVELTRINO_OGG_AUDIO=ON"
  COMMAND "${CMAKE_COMMAND}" --build "${VELTRINO_NATIVE_ASSET_TREE}" --target veltrino_assets
  COMMENT "Building the assets natively in ${VELTRINO_NATIVE_ASSET_TREE}"
  USES_TERMINAL
  VERBATIM)
