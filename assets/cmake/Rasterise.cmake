# cmake -DRSVG=... -DSVG=in.svg -DPNG=out.png -P Rasterise.cmake
# rsvg-convert replaces an unknown font with another one without a word; refuse such a picture here.
file(READ "${SVG}" source)
string(REGEX MATCHALL "font-family[=:] *\"?'?[^\";']+" families "${source}")
foreach(family IN LISTS families)
  string(REGEX REPLACE "font-family[=:] *\"?'?" "" name "${family}")
  string(STRIP "${name}" name)
  if(NOT name STREQUAL "Roboto")
    message(FATAL_ERROR "${SVG}: font-family \"${name}\" is not Roboto, the only font the pictures may use")
  endif()
endforeach()
execute_process(COMMAND "${RSVG}" --format png --output "${PNG}" "${SVG}"
                RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  file(REMOVE "${PNG}")
  message(FATAL_ERROR "${SVG}: rsvg-convert failed: ${error}")
endif()
