# cmake -DOGGENC=... -DWAV_DIR=in -DOUT_DIR=out -P EncodeOgg.cmake
# Every WAV of WAV_DIR as Ogg Vorbis in OUT_DIR, same stem: the browser build downloads its sounds.
file(GLOB wavs "${WAV_DIR}/*.wav")
if(NOT wavs)
  message(FATAL_ERROR "${WAV_DIR}: no sounds to encode")
endif()
file(MAKE_DIRECTORY "${OUT_DIR}")
foreach(wav IN LISTS wavs)
  get_filename_component(stem "${wav}" NAME_WE)
  execute_process(COMMAND "${OGGENC}" --quiet --quality 2 --output "${OUT_DIR}/${stem}.ogg" "${wav}"
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    file(REMOVE "${OUT_DIR}/${stem}.ogg")
    message(FATAL_ERROR "${wav}: oggenc failed: ${error}")
  endif()
endforeach()
